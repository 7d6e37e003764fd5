#pragma once
// The calculator's display and its arithmetic. It keeps the focus of the calculator, takes
// every key that reaches it and every button's broadcast (cmCalcKeyPressed), and handles
// both through ProcessKey:
//   0-9 and "."            enter a number (at most 15 characters)
//   Backspace, Esc         remove the last character
//   "_", 0xF1 (±)          toggle the sign, also of a shown result
//   + - * / = % Enter      apply the pending operator, then wait for the next operand;
//                          "%" turns the entered number into a percentage first
//   C (or c)               clear everything; the only way out of the error state
// Results show in fixed point with at most ten decimals, trailing zeros dropped; a
// division by zero or a result of 16 or more integer digits shows "Fehler".
//
// Palette: one entry, the dialog's entry 19 (application entry 50, input line normal).
#include <cstdint>
#include <string>

#include "framework/views/view.h"

// The buttons' broadcast command; InfoPtr is the button pressed.
constexpr uint16_t cmCalcKeyPressed = 100;

enum TCalcState : int32_t { calcStart = 0, calcEntering = 1, calcError = 2 };

class TCalcDisplayView : public TView {
public:
    static constexpr size_t MaxDisplayLength = 15;

    explicit TCalcDisplayView(const TRect& bounds);

    TCalcState CalcStatus = calcStart;
    std::string DisplayText;  // digits and decimal point, without the sign
    char DisplaySign = ' ';   // ' ' or '-'
    char PendingOp = '=';
    double Operand = 0.0;

    void ResetDisplay();
    void ProcessKey(uint8_t key);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

private:
    void StartNumber();
    double DisplayValue() const;
    void ShowResult(double r);
    void ShowError();
    void SetDisplayText(std::string text);
    void ApplyOperator(uint8_t key);
};
