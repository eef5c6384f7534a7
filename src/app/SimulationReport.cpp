/*
 * Turns a finished summary into an output folder: the table as CSV and text, a PNG for each plot
 * and an HTML page. The plots are described as data, each with quantities whose functions take a
 * figure from a summary line, and AddSeries expands such a description into the lines of a chart.
 * The order in Write matters, because the page is built last and reads the PNG files back to embed
 * them. The first write to fail ends the work with its error text, and the files written before it
 * stay in place.
 */
#include "app/SimulationReport.h"

#include "app/LineChart.h"
#include "platform/services/DurableFile.h"

#include <fmt/format.h>
#include <sodium.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace ringside {
namespace {

namespace fs = std::filesystem;
using Line = SimulationSummary::Line;

using Dash = LineChart::Dash;

// One figure per series and level.
struct Quantity {
    std::string Name; // in the key; empty when the plot shows one quantity
    // Tells the quantities of one series apart, since they share its look.
    Dash Style;
    // Gives NaN as Y where a level has no figure; AddSeries then adds no point.
    std::function<LineChart::Point(const Line&)> At;
};

// The description of a plot, independent of any summary. The pointers refer to string literals in
// Plots(), so they stay valid however the struct is copied.
struct Plot {
    const char* File;
    const char* Title;
    const char* YLabel;
    std::vector<Quantity> Quantities;
    bool SkipBonus = false; // the punching machine's levels have no enemy blows
    // The figure is a percentage with bounds: Write then turns on the error bars, fixes the y axis
    // to 0 to 100 and sets the win rate band if the summary has one.
    bool Interval = false;
};

// The same value serves as the figure and as both its bounds, so the interval has no height.
LineChart::Point Value(const Line& l, double y) {
    return {static_cast<double>(l.Level), y, y, y};
}

// One line per series and quantity, its points by level; a series keeps its look in every plot.
void AddSeries(const SimulationSummary& s, const Plot& plot, LineChart& chart) {
    // Numbers the series by first appearance over all the lines, before SkipBonus drops any. A
    // series that one plot leaves out therefore still takes its number, and the others keep theirs
    // from plot to plot. emplace ignores a known name, so lines of A, A, B give A look 0 and B
    // look 1.
    std::map<std::string, int> looks;
    for (const Line& l : s.Lines) {
        looks.emplace(l.Series, static_cast<int>(looks.size()));
    }
    for (std::size_t q = 0; q < plot.Quantities.size(); ++q) {
        const Quantity& quantity = plot.Quantities[q];
        // Starts empty for each quantity, so every quantity gets its own set of chart lines: two
        // series and three quantities make six.
        std::map<std::string, std::size_t> index;
        for (const Line& l : s.Lines) {
            if (plot.SkipBonus && l.Bonus) {
                continue;
            }
            // The size before the push is the slot the new line will take. A known series keeps
            // its stored slot, and an index stays good when a later push_back moves the lines in
            // memory.
            const auto [it, added] = index.emplace(l.Series, chart.Lines.size());
            // The line is made before its first figure is checked, so a series whose figures are
            // all NaN still has a line, without points.
            if (added) {
                LineChart::Series series;
                series.Name = l.Series;
                series.Line = quantity.Style;
                series.Look = looks[l.Series];
                // The first quantity alone puts the series in the legend, so a name is not
                // repeated for each dash style.
                series.InLegend = q == 0;
                chart.Lines.push_back(series);
            }
            const LineChart::Point point = quantity.At(l);
            if (!std::isnan(point.Y)) { // a median that too few campaigns reached
                chart.Lines[it->second].Points.push_back(point);
            }
        }
        if (plot.Quantities.size() > 1) {
            const char* style = quantity.Style == Dash::Solid    ? "solid"
                                : quantity.Style == Dash::Dashed ? "dashed"
                                                                 : "dotted";
            chart.Key.push_back({std::string(style) + ": " + quantity.Name, quantity.Style});
        }
    }
}

// The order here is also the order of the images on the page. The flags after the quantities are
// positional: a first `true` is SkipBonus, a second one Interval, and those left off stay false.
// The summary holds rates and shares as fractions, so they are multiplied by 100 here to fit the
// labels.
std::vector<Plot> Plots() {
    return {
        {"win_rate.png",
         "Win rate by level (Wilson 95 % interval; bonus levels, always won, left out)",
         "win rate %",
         {{"", Dash::Solid,
           [](const Line& l) {
               // The one figure with bounds of its own: a rate of 0.6 between 0.5 and 0.7 becomes
               // 60 with a bar from 50 to 70.
               return LineChart::Point{static_cast<double>(l.Level), 100.0 * l.WinRate, 100.0 * l.Low,
                                       100.0 * l.High};
           }}},
         true,
         true},
        {"fights_to_win.png",
         "Fights from the start until the level is won (of all the series' campaigns)",
         "fights",
         {{"median", Dash::Solid, [](const Line& l) { return Value(l, l.FightsToWin); }},
          {"90th percentile", Dash::Dashed, [](const Line& l) { return Value(l, l.FightsToWin90); }}}},
        {"minutes_to_win.png",
         "Game minutes from the start until the level is won (of all the series' campaigns)",
         "game minutes",
         {{"median", Dash::Solid, [](const Line& l) { return Value(l, l.MinutesToWin); }},
          {"90th percentile", Dash::Dashed, [](const Line& l) { return Value(l, l.MinutesToWin90); }}}},
        {"enemy_damage.png",
         "Enemy damage by level (ordinary levels)",
         "health points",
         {{"damage taken per fight (median)", Dash::Solid,
           [](const Line& l) { return Value(l, l.MedianDamagePerFight); }},
          {"player's maximum health (median)", Dash::Dashed,
           [](const Line& l) { return Value(l, l.MedianMaxHealth); }},
          {"damage per blow that lands (mean)", Dash::Dotted,
           [](const Line& l) { return Value(l, l.DamagePerBlow); }}},
         true},
        {"hits.png",
         "Hits by grade (share of the hits earned)",
         "% of hits",
         {{"Perfect", Dash::Solid, [](const Line& l) { return Value(l, 100.0 * l.HitShares[0]); }},
          {"Good", Dash::Dashed, [](const Line& l) { return Value(l, 100.0 * l.HitShares[1]); }},
          {"Normal", Dash::Dotted, [](const Line& l) { return Value(l, 100.0 * l.HitShares[2]); }}}},
        {"dodges.png",
         "Dodge rates by level (ordinary levels)",
         "% dodged",
         {{"player: of the enemy's blows", Dash::Solid,
           [](const Line& l) { return Value(l, 100.0 * l.PlayerDodgeRate); }},
          {"enemy: of the hits earned", Dash::Dashed,
           [](const Line& l) { return Value(l, 100.0 * l.EnemyDodgeRate); }}},
         true},
        {"coins_flow.png",
         "Coins earned and spent at each level (mean per campaign)",
         "coins",
         {{"earned (the level's rewards)", Dash::Solid,
           [](const Line& l) { return Value(l, l.CoinsEarned); }},
          {"spent (upgrades before its fights)", Dash::Dashed,
           [](const Line& l) { return Value(l, l.CoinsSpent); }}}},
        {"coins.png",
         "Coins after the fight by level (median)",
         "coins",
         {{"", Dash::Solid, [](const Line& l) { return Value(l, l.MedianCoins); }}}},
        {"upgrades.png",
         "Upgrade levels by level (median)",
         "upgrade level",
         {{"Health", Dash::Solid, [](const Line& l) { return Value(l, l.MedianHealth); }},
          {"Power", Dash::Dashed, [](const Line& l) { return Value(l, l.MedianPower); }}}},
        {"fight_length.png",
         "Fight length by level (median; ordinary levels)",
         "game seconds",
         {{"", Dash::Solid, [](const Line& l) { return Value(l, l.MedianSeconds); }}},
         true},
    };
}

// A single pass over the input, so the ampersands it inserts are not escaped again. Bytes of UTF-8
// sequences pass through unchanged. Double quotes stay as they are, so a text put into an
// attribute must hold none, as is the case for the titles in Plots().
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    }
    return out;
}

std::string Base64(const std::string& bytes) {
    // The encoded length counts a terminating zero, which pop_back removes: 3 bytes ask for 5 and
    // leave 4 characters. The original variant is the standard alphabet with padding, the one data
    // URLs use.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

} // namespace

// Returns empty text on success, otherwise the error of the step that failed.
std::string SimulationReport::Write(const std::string& folder, const SimulationSummary& summary,
                                    const SimulationManifest& manifest, const std::string& commandLine) {
    const fs::path dir(folder);
    if (std::string error = DurableFile::Replace((dir / "summary.csv").string(), summary.Csv(), 0644);
        !error.empty()) {
        return error;
    }
    if (std::string error = DurableFile::Replace((dir / "summary.txt").string(), summary.Text(), 0644);
        !error.empty()) {
        return error;
    }

    // Walked twice, first to draw the files and later to embed them, so both passes agree on
    // names, titles and order.
    const std::vector<Plot> plots = Plots();
    for (const Plot& plot : plots) {
        LineChart chart;
        chart.Title = plot.Title;
        chart.XLabel = "level";
        chart.YLabel = plot.YLabel;
        chart.ErrorBars = plot.Interval;
        if (plot.Interval) {
            chart.YMin = 0.0;
            chart.YMax = 100.0;
            // The band is kept in fractions and must be brought to the scale of the axis: 0.6 to
            // 0.9 is drawn from 60 to 90. Without a band the chart keeps its own defaults.
            if (summary.HasBand) {
                chart.BandLow = 100.0 * summary.BandLow;
                chart.BandHigh = 100.0 * summary.BandHigh;
            }
        }
        AddSeries(summary, plot, chart);
        if (std::string error = chart.WritePng((dir / plot.File).string()); !error.empty()) {
            return error;
        }
    }
    LineChart::ReleaseFontCaches(); // the plots are drawn once per run

    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Ringside balance "
        "simulation</title>\n<style>body{font-family:sans-serif;margin:2em;color:#222}"
        "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:3px "
        "8px;text-align:right}th{background:#eee}td:first-child{text-align:left}"
        ".finding{background:#fff4d6;border:1px solid #e0c070;padding:0.6em 1em;margin:1em 0}"
        ".finding li{margin:0.2em 0}"
        "img{max-width:100%;display:block;margin:1em 0}</style></head><body>\n"
        "<h1>Ringside balance simulation</h1>\n";
    if (summary.HasBand) {
        html += fmt::format("<div class=\"finding\"><b>Win rate band {:.0f}–{:.0f} %</b> (bonus levels left "
                            "out):<ul>\n",
                            100.0 * summary.BandLow, 100.0 * summary.BandHigh);
        for (const SimulationSummary::BandExit& e : summary.Exits) {
            // Escaped before the bold tags go round it; the other way round the tags themselves
            // would show up as text.
            const std::string finding = Escape(summary.BandFinding(e));
            html += fmt::format("<li>{}: {}</li>\n", Escape(e.Series),
                                e.Level > 0 ? "<b>" + finding + "</b>" : finding);
        }
        html += "</ul></div>\n";
    }
    // The wording follows the count: "shard 2/3 of the sweep is missing", but "shards 1/3, 2/3 of
    // the sweep are missing".
    if (!manifest.MissingShards.empty()) {
        std::string missing;
        for (const std::string& m : manifest.MissingShards) {
            missing += (missing.empty() ? "" : ", ") + m;
        }
        html +=
            fmt::format("<div class=\"finding\"><b>Partial merge:</b> shard{} {} of the sweep {} missing; "
                        "the figures are of the shards given.</div>\n",
                        manifest.MissingShards.size() > 1 ? "s" : "", Escape(missing),
                        manifest.MissingShards.size() > 1 ? "are" : "is");
    }
    html += "<h2>Sweep</h2>\n<ul>\n";
    for (const std::string& line : manifest.ParameterLines()) {
        html += "<li><code>" + Escape(line) + "</code></li>\n";
    }
    // The command line goes in as an argument and not as part of the format string, so braces in
    // it are printed as they are and not taken for placeholders.
    html +=
        fmt::format("</ul>\n<p>Made by <code>{}</code></p>\n<p>{} fights in {} campaigns; {} unfinished at "
                    "the cap{}. Each series is one cell of the grid (its campaign length included), so "
                    "every campaign counts in one series only; the fights of a level are the samples of "
                    "its win rate.</p>\n",
                    Escape(commandLine), summary.Fights, summary.Campaigns, summary.Unfinished,
                    summary.Failed > 0 ? fmt::format("; {} failed to run", summary.Failed) : "");
    for (const Plot& plot : plots) {
        // Reads back the file that the loop above wrote. With the image inside the page,
        // report.html can be viewed without the PNG files beside it, at about four thirds of their
        // size. Binary mode keeps the bytes unchanged on platforms that translate line ends.
        std::ifstream in(dir / plot.File, std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(in), {}};
        html += fmt::format("<h2>{}</h2>\n<img alt=\"{}\" src=\"data:image/png;base64,{}\">\n",
                            Escape(plot.Title), Escape(plot.Title), Base64(png));
    }
    // These headings and the row format below must be changed together: both have 18 columns, some
    // of which hold two or three figures separated by slashes.
    html += "<h2>Summary per level</h2>\n<table><tr><th>series</th><th>level</th><th>campaigns</th>"
            "<th>fights</th><th>wins</th><th>win rate %</th><th>95 % interval</th><th>extra-punch saves</th>"
            "<th>fights to win (median / p90)</th><th>minutes to win (median / p90)</th><th>Perfect / Good / "
            "Normal hits %</th><th>player / enemy dodges %</th><th>damage per fight / per blow</th>"
            "<th>coins earned / spent</th><th>median coins</th><th>median Health</th><th>median Power</th>"
            "<th>median seconds</th></tr>\n";
    // A median that too few of the series' campaigns reached is not shown.
    auto figure = [](double v, int decimals) {
        // The number of decimals is itself an argument of the format: 12.34 gives "12.3" with 1
        // and "12" with 0. The check for NaN comes first, as fmt would otherwise print "nan" in
        // the cell.
        return std::isnan(v) ? std::string("–") : fmt::format("{:.{}f}", v, decimals);
    };
    // The rows follow the order of the summary. Bonus levels are kept and marked here, though some
    // of the plots leave them out.
    for (const Line& l : summary.Lines) {
        html += fmt::format(
            "<tr><td>{}</td><td>{}{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td><td>{:.1f} – "
            "{:.1f}</td><td>{}</td><td>{} / {}</td><td>{} / {}</td><td>{:.0f} / {:.0f} / "
            "{:.0f}</td><td>{:.0f} / {:.0f}</td><td>{} / {:.1f}</td><td>{:.0f} / {:.0f}</td>"
            "<td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td></tr>\n",
            Escape(l.Series), l.Level, l.Bonus ? " (bonus)" : "", l.Campaigns, l.Fights, l.Wins,
            100.0 * l.WinRate, 100.0 * l.Low, 100.0 * l.High, l.Saves, figure(l.FightsToWin, 1),
            figure(l.FightsToWin90, 0), figure(l.MinutesToWin, 1), figure(l.MinutesToWin90, 1),
            100.0 * l.HitShares[0], 100.0 * l.HitShares[1], 100.0 * l.HitShares[2], 100.0 * l.PlayerDodgeRate,
            100.0 * l.EnemyDodgeRate, l.MedianDamagePerFight, l.DamagePerBlow, l.CoinsEarned, l.CoinsSpent,
            l.MedianCoins, l.MedianHealth, l.MedianPower, l.MedianSeconds);
    }
    html += "</table>\n</body></html>\n";
    // Comes last, so a new report.html appears only once the tables and plots are written. When an
    // earlier step fails, a report left by a former run is not touched.
    return DurableFile::Replace((dir / "report.html").string(), html, 0644);
}

} // namespace ringside
