#pragma once

#include <string>
#include <vector>

namespace ringside {

// A line chart drawn with cairo into a PNG file: one line per series, an optional error bar at every
// point, numbered axes, a title and a legend.
class LineChart {
public:
    struct Point {
        double X = 0.0, Y = 0.0;
        double Low = 0.0, High = 0.0; // the error bar; equal to Y when there is none
    };
    struct Series {
        std::string Name;
        std::vector<Point> Points;
        bool Dashed = false;
        int Colour = -1; // index into the palette; -1: the series' own position
    };

    std::string Title, XLabel, YLabel;
    std::vector<Series> Lines;
    bool ErrorBars = false;
    // Fixed y range (both zero: from the data).
    double YMin = 0.0, YMax = 0.0;

    // Empty text or the error naming the file.
    std::string WritePng(const std::string& path, int width = 960, int height = 600) const;
};

} // namespace ringside
