/*
 * Plays the terminal's part for tests. Flush copies changed cells into an in-memory screen, and
 * Wait serves a queue of pushed events and pauses, moving a fake millisecond clock. The Push
 * methods fill the queue, each one resetting the idle count that Wait raises on empty waits until
 * it aborts at the starvation limit. LocalTime derives the wall clock from the time given to
 * SetTime plus the fake milliseconds passed since.
 */
#include "framework/platform/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/core/commands.h"
#include "framework/platform/input_decoder.h"

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // March starts the shifted year, so a leap day falls at its end and the month table in doy
    // needs no leap case.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

THeadlessBackend::THeadlessBackend(int width, int height)
{
    SetSize(width, height);
    // Clears the flag SetSize raised, so the first Wait reports no resize for the starting size.
    pendingResize_ = false;
}

void THeadlessBackend::SetSize(int width, int height)
{
    // Sizes below 1 are clamped to 1, and the in-memory screen restarts blank.
    size_ = {width < 1 ? 1 : width, height < 1 ? 1 : height};
    cells_.assign(static_cast<size_t>(size_.X) * size_.Y, TScreenCell{});
    pendingResize_ = true;
}

void THeadlessBackend::Flush(TScreenBuffer& screen, const TCursorState& cursor)
{
    ++flushCount_;
    // Counted even while suspended. After Resume, the next flush invalidates the buffer before
    // copying from it.
    if (suspended_) return;
    if (invalidate_) {
        screen.Invalidate();
        invalidate_ = false;
    }
    // Copies only where both the buffer and the screen reach.
    const int w = std::min(screen.Width(), size_.X);
    const int h = std::min(screen.Height(), size_.Y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (screen.Changed(x, y)) cells_[static_cast<size_t>(y) * size_.X + x] = screen.At(x, y);
    screen.MarkShown();
    cursor_ = cursor;
}

const TScreenCell& THeadlessBackend::Cell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= size_.X || y >= size_.Y) return blank_;
    return cells_[static_cast<size_t>(y) * size_.X + x];
}

std::string THeadlessBackend::Text(int row) const
{
    std::string s;
    if (row < 0 || row >= size_.Y) return s;
    s.reserve(size_.X);
    for (int x = 0; x < size_.X; ++x) s += static_cast<char>(Cell(x, row).Char);
    return s;
}

bool THeadlessBackend::Wait(int timeoutMs, std::deque<TEvent>& out, bool& resized)
{
    resized = pendingResize_;
    pendingResize_ = false;
    // With an end request pending, no events are handed over and OnIdle is not asked.
    if (endRequest_.Pending()) return resized;
    // A new size is taken before the hook is asked for more: what it does next sees it.
    if (queue_.empty() && OnIdle && !resized) OnIdle(*this);

    const size_t before = out.size();
    // A timeout of 0 passes only a zero pause. A larger pause loses nothing and the call returns
    // with no events.
    int budget = timeoutMs;  // negative: no limit
    while (!queue_.empty()) {
        Item& item = queue_.front();
        if (item.DelayMs < 0) {
            out.push_back(item.Event);
            queue_.pop_front();
            continue;
        }
        // The events before a pause are handled before it starts.
        if (out.size() > before) break;
        // A pause is skipped whole when the budget covers it. Otherwise the budget is spent on it:
        // a 500 ms pause with timeout 200 advances the clock 200, leaves 300, and returns without
        // touching the idle count.
        if (budget < 0 || budget >= item.DelayMs) {
            nowMs_ += static_cast<uint64_t>(item.DelayMs);
            if (budget >= 0) budget -= item.DelayMs;
            queue_.pop_front();
            continue;
        }
        nowMs_ += static_cast<uint64_t>(budget);
        item.DelayMs -= budget;
        return resized;
    }

    // A delivery or a resize ends the run of idle waits.
    if (out.size() > before || resized) {
        idleWaits_ = 0;
        return true;
    }
    if (++idleWaits_ >= kStarvationLimit) {
        std::fputs("headless event queue starved\n", stderr);
        std::abort();
    }
    // Time passes as if the wait had run out its timeout.
    if (timeoutMs > 0) nowMs_ += static_cast<uint64_t>(timeoutMs);
    return false;
}

void THeadlessBackend::Suspend()
{
    if (suspended_) return;
    suspended_ = true;
    ++suspendCount_;
}

void THeadlessBackend::WaitForKeySuspended()
{
    if (suspended_) ++keyWaits_;
}

void THeadlessBackend::Resume()
{
    if (!suspended_) return;
    suspended_ = false;
    invalidate_ = true;
    ++resumeCount_;
}

void THeadlessBackend::PushEvent(const TEvent& event)
{
    queue_.push_back(Item{event, -1});
    idleWaits_ = 0;
}

void THeadlessBackend::PushKey(uint16_t keyCode, uint16_t shift) { PushEvent(TEvent::Key(keyCode, shift)); }

void THeadlessBackend::PushMouse(uint16_t what, TPoint where, uint8_t buttons, uint16_t shift)
{
    PushEvent(TEvent::Mouse(what, where, buttons, false, shift));
}

void THeadlessBackend::PushText(std::string_view cp850)
{
    for (char c : cp850) PushEvent(KeyEventForChar(static_cast<uint8_t>(c)));
}

void THeadlessBackend::PushPaste(std::string_view cp850)
{
    PushEvent(TEvent::Message(evCommand, cmPasteStart));
    for (char c : cp850) PushEvent(PastedCharEvent(static_cast<uint8_t>(c)));
    PushEvent(TEvent::Message(evCommand, cmPasteEnd));
}

void THeadlessBackend::PushWheel(TPoint where, uint8_t direction, uint16_t shift)
{
    PushEvent(TEvent::MouseWheel(where, direction, shift));
}

bool THeadlessBackend::CopyToSystemClipboard(std::string_view utf8)
{
    systemClipboard_.assign(utf8);
    ++systemClipboardCopies_;
    return true;
}

void THeadlessBackend::PushDelay(int ms)
{
    // A negative pause becomes 0. That still splits delivery: events behind it come in a later
    // Wait.
    queue_.push_back(Item{TEvent{}, ms < 0 ? 0 : ms});
    idleWaits_ = 0;
}

size_t THeadlessBackend::QueuedEvents() const
{
    size_t n = 0;
    for (const Item& item : queue_) n += item.DelayMs < 0;
    return n;
}

void THeadlessBackend::SetTime(const TLocalTime& time)
{
    baseTime_ = time;
    baseMs_ = nowMs_;
}

TLocalTime THeadlessBackend::LocalTime()
{
    const TLocalTime& b = baseTime_;
    const int64_t baseSeconds = (static_cast<int64_t>(b.Hour) * 60 + b.Minute) * 60 + b.Second;
    const int64_t baseCs = baseSeconds * 100 + b.Hundredths;
    // Works in hundredths of a second, dropping leftover milliseconds. From a base of 23:59:59.99,
    // 20 ms later gives 00:00:00.01 on the next day.
    const int64_t cs = baseCs + static_cast<int64_t>((nowMs_ - baseMs_) / 10);
    const int64_t dayCs = 24LL * 60 * 60 * 100;
    const int64_t days = DaysFromCivil(b.Year, b.Month, b.Day) + cs / dayCs;
    int64_t rest = cs % dayCs;

    TLocalTime t;
    CivilFromDays(days, t.Year, t.Month, t.Day);
    // Adding 11 keeps a negative remainder (at least -6) non-negative. Day 0 gives 4, so 0 stands
    // for Sunday.
    t.DayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.Hundredths = static_cast<int>(rest % 100);
    rest /= 100;
    t.Second = static_cast<int>(rest % 60);
    rest /= 60;
    t.Minute = static_cast<int>(rest % 60);
    t.Hour = static_cast<int>(rest / 60);
    return t;
}
