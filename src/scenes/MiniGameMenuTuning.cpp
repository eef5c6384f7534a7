/*
 * Reads the menu's tuning file into a fresh record, checks it, and hands it over only when
 * everything was in order. The AssetFile carries the error along, so most reads follow one another
 * without a test and the outcome is examined once at the end. Checks made here first ask whether
 * the file is still Ok, so a problem that merely follows from an earlier one is not reported in
 * its place. Several of them protect the menu builder, which divides by the column counts and uses
 * entries and levels as indices.
 */
#include "scenes/MiniGameMenuTuning.h"

#include "core/GameEnums.h"
#include "platform/engine/AssetFile.h"

namespace ringside {
namespace {

// Both sides must be above 0, so {300, 0} is refused. The test is written as a negated comparison
// so that a NaN fails it too.
Vector2 Size(AssetFile& f, const std::string& key) {
    const Vector2 size = f.Vec2(key);
    if (f.Ok() && !(size.x > 0.0f && size.y > 0.0f)) {
        f.Fail(key, "[width, height] above 0");
    }
    return size;
}

// Elements are addressed by keys such as "attack.0.entry". The loop stops at the first failure,
// and the list is then of no use, as Load returns the error.
std::vector<MiniGameMenuTuning::Game> Games(AssetFile& f, const std::string& key) {
    std::vector<MiniGameMenuTuning::Game> games;
    const std::size_t n = f.Count(key);
    for (std::size_t i = 0; i < n && f.Ok(); ++i) {
        const std::string k = key + "." + std::to_string(i);
        MiniGameMenuTuning::Game game;
        game.Entry = f.Integer(k + ".entry");
        // Refused here because the builder casts the entry to an unsigned index, where -1 would
        // become a huge number.
        if (f.Ok() && game.Entry < 0) {
            f.Fail(k + ".entry", "an entry index of 0 or more");
        }
        game.Term = f.Text(k + ".term");
        game.Icon = f.Text(k + ".icon");
        game.HowTo = f.Text(k + ".howTo");
        const std::string level = f.Text(k + ".level");
        // Only these three exact words are accepted. The last branch reports an unknown word, but
        // stays silent when the text itself could not be read.
        if (level == "shared") {
            game.Level = LevelUse::Shared;
        } else if (level == "own") {
            game.Level = LevelUse::Own;
        } else if (level == "none") {
            game.Level = LevelUse::None;
        } else if (f.Ok()) {
            f.Fail(k + ".level", "shared, own or none");
        }
        games.push_back(game);
    }
    // A failed count also leaves the list empty, hence the test of Ok first: only a list that was
    // read and holds nothing gets this message.
    if (f.Ok() && games.empty()) {
        f.Fail(key, "at least one game");
    }
    return games;
}

} // namespace

// On failure the error is returned and out keeps what it held; an empty text means success.
std::string MiniGameMenuTuning::Load(const std::string& path, MiniGameMenuTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    MiniGameMenuTuning t;
    t.Attack = Games(f, "attack");
    t.Dodge = Games(f, "dodge");
    const std::size_t levels = f.Count("levelTerms");
    for (std::size_t i = 0; i < levels; ++i) {
        t.LevelTerms.push_back(f.Text("levelTerms." + std::to_string(i)));
    }
    // Enum values start at 0, so the last level plus one is the number of terms needed. The
    // builder makes one button per term and casts its index to a level, so a surplus term would
    // give a level that does not exist.
    if (f.Ok() && t.LevelTerms.size() != static_cast<std::size_t>(DifficultyLevels::Impossible) + 1) {
        f.Fail("levelTerms", "one term per difficulty level, SuperEasy to Impossible");
    }
    t.TitleTerm = f.Text("terms.title");
    t.AttackTerm = f.Text("terms.attack");
    t.DodgeTerm = f.Text("terms.dodge");
    t.DifficultyTerm = f.Text("terms.difficulty");
    t.OwnNoteTerm = f.Text("terms.ownNote");
    t.NoneNoteTerm = f.Text("terms.noneNote");
    t.PanelCenter = f.Vec2("layout.panel.center");
    t.PanelWidth = f.PositiveNumber("layout.panel.width");
    t.Padding = f.Number("layout.panel.padding");
    t.BlockGap = f.Number("layout.panel.blockGap");
    t.TitleHeight = f.PositiveNumber("layout.title.height");
    t.TitleFontSize = f.PositiveNumber("layout.title.fontSize");
    t.CloseSize = f.PositiveNumber("layout.close.size");
    t.SectionHeight = f.PositiveNumber("layout.section.height");
    t.SectionFontSize = f.PositiveNumber("layout.section.fontSize");
    t.SectionGap = f.Number("layout.section.gap");
    const std::size_t gameColumns = f.Count("layout.gameColumns");
    for (std::size_t i = 0; i < gameColumns; ++i) {
        t.GameColumns.push_back(f.Number("layout.gameColumns." + std::to_string(i)));
    }
    // An empty list would have the builder divide by zero when it counts the rows of games.
    if (f.Ok() && t.GameColumns.empty()) {
        f.Fail("layout.gameColumns", "at least one column position");
    }
    const std::size_t columns = f.Count("layout.columns");
    for (std::size_t i = 0; i < columns; ++i) {
        t.Columns.push_back(f.Number("layout.columns." + std::to_string(i)));
    }
    // Needed for the same reason by the rows of difficulty buttons.
    if (f.Ok() && t.Columns.empty()) {
        f.Fail("layout.columns", "at least one column position");
    }
    t.GameButtonSize = Size(f, "layout.gameButton.size");
    t.GameRowGap = f.Number("layout.gameButton.rowGap");
    t.IconSize = f.PositiveNumber("layout.gameButton.iconSize");
    t.IconX = f.Number("layout.gameButton.iconX");
    t.NameX = f.Number("layout.gameButton.nameX");
    t.NameWidth = f.PositiveNumber("layout.gameButton.nameWidth");
    t.NameFontSize = f.PositiveNumber("layout.gameButton.fontSize");
    t.HowToX = f.Number("layout.gameButton.howToX");
    t.HowToWidth = f.PositiveNumber("layout.gameButton.howToWidth");
    t.HowToFontSize = f.PositiveNumber("layout.gameButton.howToFontSize");
    t.LevelButtonSize = Size(f, "layout.levelButton.size");
    t.LevelRowGap = f.Number("layout.levelButton.rowGap");
    t.LevelFontSize = f.PositiveNumber("layout.levelButton.fontSize");
    t.NoteHeight = f.PositiveNumber("layout.note.height");
    t.NoteFontSize = f.PositiveNumber("layout.note.fontSize");
    // The last argument asks for the font size as well, since this box holds text.
    t.Hint = LayoutBox::Read(f, "layout.hint", true);
    t.HintColor = f.Colour("colours.hint");
    t.RimWidth = f.Number("layout.rimWidth");
    t.GreyedAlpha = f.Number("greyedAlpha");
    // Zero is allowed and hides the greyed part entirely; 1 is not, as greying would then change
    // nothing.
    if (f.Ok() && !(t.GreyedAlpha >= 0.0f && t.GreyedAlpha < 1.0f)) {
        f.Fail("greyedAlpha", "an alpha from 0 to below 1");
    }
    t.BackdropColor = f.Colour("colours.backdrop");
    t.BackdropOverscan = f.PositiveNumber("layout.backdropOverscan");
    t.PanelColor = f.Colour("colours.panel");
    t.FaceColor = f.Colour("colours.face");
    t.RimColor = f.Colour("colours.rim");
    t.TextColor = f.Colour("colours.text");
    t.TagColor = f.Colour("colours.tag");
    t.SectionColor = f.Colour("colours.section");
    // Catches a failure of any read or check above, before the caller's record is touched.
    if (!f.Ok()) {
        return f.Error();
    }
    // The whole record is replaced at once, so the caller never sees a mixture of old and new
    // values.
    out = std::move(t);
    return {};
}

} // namespace ringside
