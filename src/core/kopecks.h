// An amount of money as a whole number of kopecks, and the largest amount the form can state.
#pragma once

#include <compare>
#include <cstdint>

namespace tarilon {

// Every figure of a slip is made from these: the total is the sum of its rows,
// each partial sum the sum of its rows, so what the page prints adds up.
class Kopecks {
public:
    constexpr Kopecks() = default;
    constexpr explicit Kopecks(std::int64_t count) : count_(count) {}

    constexpr std::int64_t count() const { return count_; }
    constexpr std::int64_t rubles() const { return count_ / 100; }
    constexpr int kopecks() const { return static_cast<int>(count_ % 100); }

    constexpr Kopecks& operator+=(Kopecks other) {
        count_ += other.count_;
        return *this;
    }
    friend constexpr Kopecks operator+(Kopecks a, Kopecks b) { return a += b; }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 sees the 0 of the defaulted <=>'s own result
    friend constexpr auto operator<=>(Kopecks, Kopecks) = default;

private:
    std::int64_t count_ = 0;
};

// The first amount the form refuses, 1 000 000 000,00: its words (nine digits
// of rubles at most) could not be written on the slip.
inline constexpr Kopecks kAmountLimit{100'000'000'000};

}  // namespace tarilon
