/*
 * Bridges a data record of ParamCount signed 32-bit numbers and the Params list that GetText
 * formats Text with. SetData and SetParams both replace Params and redraw, and GetData writes the
 * numbers back into a record.
 */
#include "framework/dialogs/param_text.h"

#include <algorithm>
#include <cstring>

// A negative count becomes 0, so DataSize and the record loops never go below zero.
TParamText::TParamText(const TRect& bounds, std::string format, int paramCount)
    : TStaticText(bounds, std::move(format)), ParamCount(std::max(paramCount, 0))
{
}

size_t TParamText::DataSize() { return static_cast<size_t>(ParamCount) * sizeof(int32_t); }

void TParamText::GetData(void* rec)
{
    auto* out = static_cast<char*>(rec);
    for (int i = 0; i < ParamCount; ++i) {
        int32_t v = 0;
        // Positions beyond Params, and string parameters, write 0.
        if (i < static_cast<int>(Params.size()) && Params[i].Kind() != TFormatArg::TKind::String)
            v = static_cast<int32_t>(Params[i].Number());
        // Copying at byte offsets with memcpy needs no alignment of the record.
        std::memcpy(out + i * sizeof(int32_t), &v, sizeof v);
    }
}

void TParamText::SetData(const void* rec)
{
    const auto* in = static_cast<const char*>(rec);
    std::vector<TFormatArg> params;
    params.reserve(ParamCount);
    for (int i = 0; i < ParamCount; ++i) {
        int32_t v;
        std::memcpy(&v, in + i * sizeof(int32_t), sizeof v);
        params.emplace_back(v);
    }
    SetParams(std::move(params));
}

std::string TParamText::GetText() { return FormatStr(Text, Params); }

void TParamText::SetParams(std::vector<TFormatArg> params)
{
    Params = std::move(params);
    DrawView();
}
