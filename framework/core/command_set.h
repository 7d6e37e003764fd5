#pragma once
// A set of the commands 0..255, the ones that can be disabled. Commands above 255 are
// never members; asking whether they are enabled always answers yes (see TView).
#include <bitset>
#include <cstdint>
#include <initializer_list>

class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<uint16_t> commands)
    {
        for (uint16_t c : commands) EnableCmd(c);
    }

    bool Has(uint16_t cmd) const { return cmd < 256 && bits_[cmd]; }
    void EnableCmd(uint16_t cmd) { if (cmd < 256) bits_.set(cmd); }
    void DisableCmd(uint16_t cmd) { if (cmd < 256) bits_.reset(cmd); }
    void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    void EnableAll() { bits_.set(); }
    bool IsEmpty() const { return bits_.none(); }

    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;
    TCommandSet& operator+=(uint16_t cmd) { EnableCmd(cmd); return *this; }
    TCommandSet& operator-=(uint16_t cmd) { DisableCmd(cmd); return *this; }
    TCommandSet& operator+=(const TCommandSet& s) { EnableCmd(s); return *this; }
    TCommandSet& operator-=(const TCommandSet& s) { DisableCmd(s); return *this; }

private:
    std::bitset<256> bits_;
};
