/*
 * Turns a finished summary into files in one folder: CSV and text first, then four PNG charts,
 * then an HTML page that embeds those charts. SeriesOf regroups the summary's flat lines into one
 * curve per series, with a callback choosing the plotted value. The page reads the images back
 * from disk, so the charts must be written before it is built. The first error ends the work and
 * is returned, leaving the files already written in place.
 */
#include "app/SimulationReport.h"

#include "app/LineChart.h"
#include "platform/services/DurableFile.h"

#include <cairo.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace ringside {
namespace {

namespace fs = std::filesystem;
using Line = SimulationSummary::Line;

// The file name is also the key by which Write chooses the plotted values, so renaming a file
// means changing the matching branch as well.
struct Plot {
    const char* file;
    const char* title;
    const char* yLabel;
};

// One series per skill and mini-game pair, its points by level.
std::vector<LineChart::Series> SeriesOf(const SimulationSummary& s, const std::string& suffix,
                                        const std::function<LineChart::Point(const Line&)>& point) {
    std::vector<LineChart::Series> out;
    std::map<std::string, std::size_t> index;
    for (const Line& l : s.Lines) {
        // emplace leaves an existing entry alone, so the index always gives the series' first
        // position. Curves therefore appear in the order the summary first names them, not in the
        // map's sorted order.
        const auto [it, added] = index.emplace(l.Series(), out.size());
        if (added) {
            out.push_back({l.Series() + suffix, {}});
        }
        // Points keep the order of the summary's lines; nothing is sorted by level here.
        out[it->second].Points.push_back(point(l));
    }
    return out;
}

// Replaces the characters that would open a tag or an entity in text. Quotes pass through, which
// suits the alt attributes below because they hold only the fixed plot titles.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    }
    return out;
}

// The length from libsodium counts a terminating zero: 3 bytes need 5 places for 4 characters.
// This variant pads with equals signs, as data URIs expect.
std::string Base64(const std::string& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // Drops that terminating zero, which would otherwise end up inside the HTML.
    out.pop_back();
    return out;
}

} // namespace

// The folder must already exist, as nothing here creates it. Returns empty text on success.
std::string SimulationReport::Write(const std::string& folder, const SimulationSummary& summary,
                                    const std::string& commandLine) {
    const fs::path dir(folder);
    if (std::string error = DurableFile::Replace((dir / "summary.csv").string(), summary.Csv(), 0644);
        !error.empty()) {
        return error;
    }
    if (std::string error = DurableFile::Replace((dir / "summary.txt").string(), summary.Text(), 0644);
        !error.empty()) {
        return error;
    }

    const Plot plots[] = {
        {"win_rate.png", "Win rate by level (Wilson 95 % interval)", "win rate %"},
        {"coins.png", "Coins after the fight by level (median)", "coins"},
        {"upgrades.png", "Upgrade levels by level (median)", "Health and Power level"},
        {"fight_length.png", "Fight length by level (median)", "game seconds"},
    };
    auto level = [](const Line& l) { return static_cast<double>(l.Level); };
    for (const Plot& plot : plots) {
        LineChart chart;
        chart.Title = plot.title;
        chart.XLabel = "level";
        chart.YLabel = plot.yLabel;
        const std::string name = plot.file;
        if (name == "win_rate.png") {
            // Only this chart has an interval to show. Rates are fractions, so 0.625 is drawn as
            // 62.5, and the fixed 0 to 100 axis keeps runs comparable.
            chart.ErrorBars = true;
            chart.YMin = 0.0;
            chart.YMax = 100.0;
            chart.Lines = SeriesOf(summary, "", [&](const Line& l) {
                return LineChart::Point{level(l), 100.0 * l.WinRate, 100.0 * l.Low, 100.0 * l.High};
            });
        } else if (name == "coins.png") {
            chart.Lines = SeriesOf(summary, "", [&](const Line& l) {
                // A median comes without an interval, so its low and high are set to the value
                // itself.
                return LineChart::Point{level(l), l.MedianCoins, l.MedianCoins, l.MedianCoins};
            });
        } else if (name == "upgrades.png") {
            // The suffix tells the two curves of one series apart in the chart.
            chart.Lines = SeriesOf(summary, ": Health", [&](const Line& l) {
                return LineChart::Point{level(l), l.MedianHealth, l.MedianHealth, l.MedianHealth};
            });
            auto power = SeriesOf(summary, ": Power", [&](const Line& l) {
                return LineChart::Point{level(l), l.MedianPower, l.MedianPower, l.MedianPower};
            });
            // Both calls walk the same summary lines, so power[i] and the i-th Health curve belong
            // to the same series. The colour index depends on the Health curves standing first in
            // chart.Lines, which is why the Power curves are appended after them.
            for (std::size_t i = 0; i < power.size(); ++i) {
                power[i].Dashed = true; // the colour of the same series' Health line
                power[i].Colour = static_cast<int>(i);
            }
            chart.Lines.insert(chart.Lines.end(), power.begin(), power.end());
        } else {
            chart.Lines = SeriesOf(summary, "", [&](const Line& l) {
                return LineChart::Point{level(l), l.MedianSeconds, l.MedianSeconds, l.MedianSeconds};
            });
        }
        if (std::string error = chart.WritePng((dir / plot.file).string()); !error.empty()) {
            return error;
        }
    }
    // The plots are drawn once per run: hand back the font caches cairo and fontconfig keep for good.
    cairo_debug_reset_static_data();
    // cairo's caches are released first because they can still refer to fontconfig's data; both
    // calls belong after the last chart.
    FcFini();

    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Ringside balance "
        "simulation</title>\n<style>body{font-family:sans-serif;margin:2em;color:#222}"
        "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:3px "
        "8px;text-align:right}th{background:#eee}td:first-child{text-align:left}"
        "img{max-width:100%;display:block;margin:1em 0}</style></head><body>\n"
        "<h1>Ringside balance simulation</h1>\n";
    // The command line is escaped since it is free text from the user. The count of failed
    // campaigns appears only when there is one.
    html +=
        fmt::format("<p><code>{}</code></p>\n<p>{} fights in {} campaigns; {} unfinished at the cap{}.</p>\n",
                    Escape(commandLine), summary.Fights, summary.Campaigns, summary.Unfinished,
                    summary.Failed > 0 ? fmt::format("; {} failed to run", summary.Failed) : "");
    for (const Plot& plot : plots) {
        // Binary mode keeps the image bytes unchanged. Embedding them lets the page be moved or
        // sent without the PNG files.
        std::ifstream in(dir / plot.file, std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(in), {}};
        html += fmt::format("<h2>{}</h2>\n<img alt=\"{}\" src=\"data:image/png;base64,{}\">\n",
                            Escape(plot.title), Escape(plot.title), Base64(png));
    }
    html += "<h2>Summary per level</h2>\n<table><tr><th>series</th><th>level</th><th>fights</th><th>wins</th>"
            "<th>win rate %</th><th>95 % interval</th><th>extra-punch saves</th><th>median coins</th>"
            "<th>median Health</th><th>median Power</th><th>median seconds</th></tr>\n";
    for (const Line& l : summary.Lines) {
        // Rates are scaled to percent as in the chart, so the table and the plot show the same
        // figures.
        html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td><td>{:.1f} – "
                            "{:.1f}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td></tr>\n",
                            Escape(l.Series()), l.Level, l.Fights, l.Wins, 100.0 * l.WinRate, 100.0 * l.Low,
                            100.0 * l.High, l.Saves, l.MedianCoins, l.MedianHealth, l.MedianPower,
                            l.MedianSeconds);
    }
    html += "</table>\n</body></html>\n";
    // The page is written last, so a new report appears only after the tables and plots of its run
    // are in place.
    return DurableFile::Replace((dir / "report.html").string(), html, 0644);
}

} // namespace ringside
