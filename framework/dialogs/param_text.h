#pragma once
// TParamText: a static text whose Text is a FormatStr format, filled with parameters.
// Its data record is ParamCount signed 32-bit numbers (little-endian, as the machine
// stores them), the classic record of numeric parameters; string parameters are set with
// SetParams. The record is copied, not kept.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/format_str.h"
#include "framework/dialogs/static_text.h"

class TParamText : public TStaticText {
public:
    TParamText(const TRect& bounds, std::string format, int paramCount);

    int ParamCount;
    std::vector<TFormatArg> Params;

    size_t DataSize() override;
    // Writes the numeric value of each parameter (0 for a string).
    void GetData(void* rec) override;
    // Takes ParamCount numbers as the parameters and redraws.
    void SetData(const void* rec) override;
    std::string GetText() override;
    // Takes any parameters (numbers, strings, characters) and redraws.
    void SetParams(std::vector<TFormatArg> params);
};
