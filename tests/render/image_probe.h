// Reading a painted page picture in millimetres: grey levels and dark runs.
#pragma once

#include <QColor>
#include <QImage>
#include <cmath>
#include <vector>

namespace tarilon::test {

class ImageProbe {
public:
    ImageProbe(const QImage& image, double dpi) : image_(image), px_per_mm_(dpi / 25.4) {}

    int px(double mm) const { return static_cast<int>(std::floor(mm * px_per_mm_)); }
    double mm(int px) const { return (px + 0.5) / px_per_mm_; }

    // 0 black .. 255 white, at the pixel holding the point.
    int grey(double x_mm, double y_mm) const { return qGray(image_.pixel(px(x_mm), px(y_mm))); }
    bool dark(double x_mm, double y_mm) const { return grey(x_mm, y_mm) < 128; }

    // The darkest pixel of the column x within [y0, y1].
    int darkest_in_column(double x_mm, double y0_mm, double y1_mm) const {
        int best = 255;
        for (int y = px(y0_mm); y <= px(y1_mm); ++y) {
            best = std::min(best, qGray(image_.pixel(px(x_mm), y)));
        }
        return best;
    }
    // The lightest pixel of the row y within [x0, x1].
    int lightest_in_row(double y_mm, double x0_mm, double x1_mm) const {
        int best = 0;
        for (int x = px(x0_mm); x <= px(x1_mm); ++x) {
            best = std::max(best, qGray(image_.pixel(x, px(y_mm))));
        }
        return best;
    }

    // Runs of dark pixels down a column within [y0, y1]: their top and bottom in pixels.
    struct Run {
        int first, last;
        int length() const { return last - first + 1; }
    };
    std::vector<Run> dark_runs_in_column(double x_mm, double y0_mm, double y1_mm) const {
        std::vector<Run> runs;
        const int x = px(x_mm);
        bool in = false;
        for (int y = px(y0_mm); y <= px(y1_mm); ++y) {
            const bool d = qGray(image_.pixel(x, y)) < 128;
            if (d && !in) {
                runs.push_back({y, y});
            } else if (d) {
                runs.back().last = y;
            }
            in = d;
        }
        return runs;
    }

    // The bounding box of the dark pixels within a region, in millimetres; empty when none.
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool empty = true;
    };
    Box ink(double x0_mm, double y0_mm, double x1_mm, double y1_mm) const {
        Box box;
        int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
        for (int y = px(y0_mm); y <= px(y1_mm); ++y) {
            for (int x = px(x0_mm); x <= px(x1_mm); ++x) {
                if (qGray(image_.pixel(x, y)) < 128) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
            }
        }
        if (r >= 0) {
            box = {l / px_per_mm_, t / px_per_mm_, (r + 1) / px_per_mm_, (b + 1) / px_per_mm_, false};
        }
        return box;
    }

private:
    const QImage& image_;
    double px_per_mm_;
};

}  // namespace tarilon::test
