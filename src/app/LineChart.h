#pragma once

#include <string>
#include <vector>

namespace ringside {

// A line chart drawn with cairo into a PNG file: one line per series, an optional error bar at every
// point, numbered axes, a title, an optional shaded band, and a legend beside the plot that always
// fits: the picture grows to hold every entry.
class LineChart {
public:
    struct Point {
        double X = 0.0, Y = 0.0;
        double Low = 0.0, High = 0.0; // the error bar; equal to Y when there is none
    };
    // The line style tells quantities apart (Health and Power of one series); colour and marker tell the
    // series apart, eight colours and then the next marker shape, so no two of 40 series look alike.
    enum class Dash { Solid, Dashed, Dotted };
    struct Series {
        std::string Name;
        std::vector<Point> Points;
        Dash Line = Dash::Solid;
        int Look = -1;        // colour and marker by this index; -1: the series' own position
        bool InLegend = true; // a second quantity of a series already listed is not listed again
    };
    // What a line style stands for, listed under the series ("dashed: Power").
    struct KeyEntry {
        std::string Name;
        Dash Line = Dash::Solid;
    };

    std::string Title, XLabel, YLabel;
    std::vector<Series> Lines;
    std::vector<KeyEntry> Key;
    bool ErrorBars = false;
    // Fixed y range (both zero: from the data).
    double YMin = 0.0, YMax = 0.0;
    // A band of y values shaded behind the lines (both zero: none).
    double BandLow = 0.0, BandHigh = 0.0;

    // Empty text or the error naming the file.
    std::string WritePng(const std::string& path, int width = 960, int height = 600) const;
    // Hands back the font caches cairo and fontconfig keep for good, once the last chart is drawn.
    static void ReleaseFontCaches();
};

} // namespace ringside
