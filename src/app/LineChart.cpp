/*
 * Draws a line chart with cairo and writes it as a PNG. WritePng first finds the axis ranges from
 * the points, then builds and measures the legend, because the picture's final size depends on it.
 * Only then does it create the real surface and paint from back to front: band, grid and ticks,
 * labels, series, legend. The series and the legend derive colour and marker from the same look
 * number, so both places must keep the same rule. ReleaseFontCaches is separate and frees what the
 * font libraries hold on to between charts.
 */
#include "app/LineChart.h"

#include <cairo.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ringside {
namespace {

struct Rgb {
    double r, g, b;
};
// Distinguishable on white and for the common colour blindnesses (Okabe and Ito).
constexpr Rgb kPalette[] = {{0.0, 0.447, 0.698},   {0.835, 0.369, 0.0},   {0.0, 0.620, 0.451},
                            {0.800, 0.475, 0.655}, {0.337, 0.706, 0.914}, {0.902, 0.624, 0.0},
                            {0.941, 0.894, 0.259}, {0.0, 0.0, 0.0}};

// About five round steps between lo and hi.
double NiceStep(double span) {
    // The span must be above zero for the logarithm. A span of 100 gives raw 20 and magnitude 10,
    // so the step is 20; a span of 42 gives raw 8.4, which no multiple covers, so the step is 10.
    const double raw = span / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
        if (raw <= m * magnitude) {
            return m * magnitude;
        }
    }
    return 10.0 * magnitude;
}

std::string TickText(double v, double step) {
    // The decimals follow the step: steps of 20 print whole numbers, steps of 0.2 print one
    // decimal and steps of 0.05 print two.
    return step >= 1.0 ? fmt::format("{:.0f}", v) : fmt::format("{:.{}f}", v, step >= 0.1 ? 1 : 2);
}

constexpr int kMarkers = 5; // circle, square, triangle, diamond, cross
constexpr double kLegendRow = 20.0;

void DrawMarker(cairo_t* cr, int marker, double x, double y, double r) {
    switch (marker % kMarkers) {
    case 0:
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case 1:
        cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
        cairo_fill(cr);
        break;
    case 2:
        cairo_move_to(cr, x, y - 1.2 * r);
        cairo_line_to(cr, x + 1.1 * r, y + 0.9 * r);
        cairo_line_to(cr, x - 1.1 * r, y + 0.9 * r);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case 3:
        cairo_move_to(cr, x, y - 1.3 * r);
        cairo_line_to(cr, x + 1.3 * r, y);
        cairo_line_to(cr, x, y + 1.3 * r);
        cairo_line_to(cr, x - 1.3 * r, y);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default:
        // The cross is stroked, not filled, so it changes the line width and takes on the current
        // dash. Callers set both again before their next line.
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        cairo_stroke(cr);
        break;
    }
}

void SetDash(cairo_t* cr, LineChart::Dash dash) {
    static const double dashed[] = {7.0, 4.0};
    static const double dotted[] = {1.5, 3.5};
    switch (dash) {
    case LineChart::Dash::Solid:
        // A count of zero turns dashing off.
        cairo_set_dash(cr, nullptr, 0, 0.0);
        break;
    case LineChart::Dash::Dashed:
        cairo_set_dash(cr, dashed, 2, 0.0);
        break;
    case LineChart::Dash::Dotted:
        cairo_set_dash(cr, dotted, 2, 0.0);
        break;
    }
}

} // namespace

std::string LineChart::WritePng(const std::string& path, int width, int height) const {
    // The extremes start reversed so that the first point replaces both. If they are still
    // reversed after the loop, there were no points and a plain 0 to 1 range is used.
    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    double yMin = xMin, yMax = xMax;
    for (const Series& s : Lines) {
        for (const Point& p : s.Points) {
            xMin = std::min(xMin, p.X);
            xMax = std::max(xMax, p.X);
            // The ends of the error bars widen the range too, or an automatic axis would cut them
            // off.
            yMin = std::min({yMin, p.Y, ErrorBars ? p.Low : p.Y});
            yMax = std::max({yMax, p.Y, ErrorBars ? p.High : p.Y});
        }
    }
    if (xMin > xMax) {
        xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    }
    // Equal YMin and YMax mean an automatic axis. It takes in zero and leaves 5 percent above the
    // data: values from 12 to 80 give an axis from 0 to 84, and values that are all zero give 0 to
    // 1.
    if (YMin != YMax) {
        yMin = YMin;
        yMax = YMax;
    } else {
        yMin = std::min(0.0, yMin);
        yMax = yMax > yMin ? yMax * 1.05 : yMin + 1.0;
    }
    // With a single x value the range would be empty and sx would divide by zero.
    if (xMax <= xMin) {
        xMin -= 1.0;
        xMax += 1.0;
    }

    // The legend: the series once each, then what the line styles mean. It sits beside the plot, as wide
    // as its longest entry, and the picture is made tall enough for all of it.
    struct Entry {
        std::string Name;
        int Look = -1; // -1: a key entry, drawn in grey
        Dash Line = Dash::Solid;
    };
    std::vector<Entry> legend;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].InLegend) {
            // The fallback is the index among all lines, not the place in the legend, so colours
            // still match the plot when some series are left out of the legend.
            legend.push_back(
                {Lines[i].Name, Lines[i].Look >= 0 ? Lines[i].Look : static_cast<int>(i), Dash::Solid});
        }
    }
    for (const KeyEntry& k : Key) {
        legend.push_back({k.Name, -1, k.Line});
    }
    double legendWidth = 0.0;
    {
        // Text can only be measured through a cairo context, and the real surface cannot exist
        // before its width is known, so a one-pixel surface serves. Font and size must match those
        // the legend is drawn with.
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cairo_t* measure = cairo_create(probe);
        cairo_select_font_face(measure, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(measure, 13);
        for (const Entry& e : legend) {
            cairo_text_extents_t extents;
            cairo_text_extents(measure, e.Name.c_str(), &extents);
            legendWidth = std::max(legendWidth, extents.x_advance);
        }
        cairo_destroy(measure);
        cairo_surface_destroy(probe);
    }
    const double top = 50;
    const double plotRight = width - 230.0;
    // The plot keeps the room that the requested width gives it and long names widen the picture
    // instead. At width 900 the plot ends at 670: a legend 120 wide keeps 900, one 250 wide makes
    // it 990.
    width = static_cast<int>(plotRight + 60.0 + std::max(170.0, legendWidth + 10.0));
    const double legendBottom = top + 10 + kLegendRow * static_cast<double>(legend.size()) + 10;
    height = std::max(height, static_cast<int>(std::ceil(legendBottom)) + 20);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const double left = 80, right = plotRight, bottom = height - 60.0;
    auto sx = [&](double x) { return left + (x - xMin) / (xMax - xMin) * (right - left); };
    // Cairo's y grows downwards, so values are subtracted from the bottom edge.
    auto sy = [&](double y) { return bottom - (y - yMin) / (yMax - yMin) * (bottom - top); };
    auto text = [&](const std::string& t, double x, double y, double alignX) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.c_str(), &e);
        // An alignX of 0 starts the text at x, 0.5 centres it there and 1 ends it there.
        cairo_move_to(cr, x - alignX * e.width, y);
        cairo_show_text(cr, t.c_str());
    };

    // Equal limits mean no band. It is painted first so that the grid and the lines stay visible
    // over it, and clamped so that it cannot leave the plot.
    if (BandLow != BandHigh) {
        const double high = std::clamp(BandHigh, yMin, yMax), low = std::clamp(BandLow, yMin, yMax);
        cairo_set_source_rgb(cr, 0.90, 0.96, 0.90);
        cairo_rectangle(cr, left, sy(high), right - left, sy(low) - sy(high));
        cairo_fill(cr);
    }

    // Grid and ticks.
    cairo_set_font_size(cr, 13);
    cairo_set_line_width(cr, 1.0);
    const double yStep = NiceStep(yMax - yMin);
    // Starts at the first multiple of the step inside the axis. The small allowance keeps the top
    // tick when repeated addition lands just above yMax.
    for (double v = std::ceil(yMin / yStep) * yStep; v <= yMax + 1e-9; v += yStep) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, left, sy(v));
        cairo_line_to(cr, right, sy(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(TickText(v, yStep), left - 8, sy(v) + 4, 1.0);
    }
    // Ticks on x stay on whole numbers: a span of 12 gives 2.5, which is rounded to 3, and no step
    // goes below 1.
    const double xStep = std::max(1.0, std::round(NiceStep(xMax - xMin)));
    for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax + 1e-9; v += xStep) {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, sx(v), bottom);
        cairo_line_to(cr, sx(v), bottom + 5);
        cairo_stroke(cr);
        text(TickText(v, xStep), sx(v), bottom + 20, 0.5);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);

    // Labels.
    text(XLabel, (left + right) / 2, height - 18.0, 0.5);
    // The label is turned a quarter to read upwards. Without the restore, the title would be
    // turned and shifted as well.
    cairo_save(cr);
    cairo_translate(cr, 22, (top + bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    text(YLabel, 0, 0, 0.5);
    cairo_restore(cr);
    cairo_set_font_size(cr, 17);
    text(Title, (left + right) / 2, 30, 0.5);

    // Lines with their markers and error bars, kept inside the plot.
    cairo_save(cr);
    cairo_rectangle(cr, left - 6, top - 6, right - left + 12,
                    bottom - top + 12); // whole markers on the frame
    // With a fixed y axis, points may lie outside it. The clip cuts them off and must be lifted
    // before the legend, which lies to the right of the plot.
    cairo_clip(cr);
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const Series& s = Lines[i];
        const int look = s.Look >= 0 ? s.Look : static_cast<int>(i);
        const Rgb colour = kPalette[static_cast<std::size_t>(look) % std::size(kPalette)];
        // The marker changes once the eight colours are used up: look 1 is a circle in the second
        // colour, look 9 a square in the same one.
        const int marker = (look / static_cast<int>(std::size(kPalette))) % kMarkers;
        // Error bars at the same x would cover each other, so the series are set two pixels apart
        // around the true place: three series are shifted by -2, 0 and 2.
        const double shift = ErrorBars ? (static_cast<double>(i) - (Lines.size() - 1) / 2.0) * 2.0 : 0.0;
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_set_line_width(cr, 2.0);
        SetDash(cr, s.Line);
        for (std::size_t k = 0; k < s.Points.size(); ++k) {
            const double x = sx(s.Points[k].X) + shift, y = sy(s.Points[k].Y);
            k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        // The dash is only for the line itself; error bars and stroked markers would otherwise be
        // broken up.
        SetDash(cr, Dash::Solid);
        for (const Point& p : s.Points) {
            const double x = sx(p.X) + shift;
            if (ErrorBars) {
                // Faint, so that many series' intervals do not hide their lines.
                cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 0.45);
                cairo_set_line_width(cr, 1.0);
                cairo_move_to(cr, x, sy(p.Low));
                cairo_line_to(cr, x, sy(p.High));
                cairo_stroke(cr);
                cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
            }
            DrawMarker(cr, marker, x, sy(p.Y), 3.0);
        }
    }
    cairo_restore(cr);

    cairo_set_font_size(cr, 13);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const Entry& e = legend[i];
        const double ly = top + 10 + kLegendRow * static_cast<double>(i) + 4;
        // A key entry explains a line style and belongs to no series, so it gets neither a palette
        // colour nor a marker.
        if (e.Look >= 0) {
            const Rgb colour = kPalette[static_cast<std::size_t>(e.Look) % std::size(kPalette)];
            cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        } else {
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
        }
        cairo_set_line_width(cr, 3.0);
        SetDash(cr, e.Line);
        cairo_move_to(cr, right + 12, ly - 4);
        cairo_line_to(cr, right + 40, ly - 4);
        cairo_stroke(cr);
        SetDash(cr, Dash::Solid);
        if (e.Look >= 0) {
            DrawMarker(cr, (e.Look / static_cast<int>(std::size(kPalette))) % kMarkers, right + 26, ly - 4,
                       3.5);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(e.Name, right + 46, ly, 0.0);
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Cairo keeps an error in the surface and ignores later drawing on it, so a surface that could
    // not be created is also reported here, along with a file that cannot be written.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        return "cannot write the plot " + path + ": " + cairo_status_to_string(status);
    }
    return {};
}

void LineChart::ReleaseFontCaches() {
    // Cairo goes first because its font caches hold fontconfig objects, which must be released
    // before FcFini. No cairo object may be in use at this point.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace ringside
