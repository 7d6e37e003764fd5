#pragma once
// TColorStaticText: static text in a fixed screen attribute on colour displays; on
// black-and-white and monochrome displays it keeps the ordinary static-text colour so it
// stays readable.
#include <cstdint>
#include <string>

#include "framework/dialogs/static_text.h"

class TColorStaticText : public TStaticText {
public:
    TColorStaticText(const TRect& bounds, std::string text, uint8_t attribute);

    uint8_t TextAttribute;

    void Draw() override;
    virtual uint8_t GetTextAttribute();
};
