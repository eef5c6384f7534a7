/*
 * Turns the save alerts into the text of a label. Each frame compares the alerts' version with the
 * one last shown, and only a change composes the text anew. Each alert picks a translation term by
 * kind and source, has its placeholders filled, and is wrapped on its own before joining the
 * others.
 */
#include "saves/SaveNotice.h"

#include "platform/engine/TextLabel.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"

#include <cerrno>

namespace ringside {
namespace {

// Paths are long and the label does not wrap: a line is broken after a '/' or a space.
std::string Wrap(const std::string& text, std::size_t width) {
    // Columns count chars, so a multi-byte character takes several. A stretch without a '/' or
    // space is never cut and may run past the width.
    std::string out;
    std::size_t column = 0;
    std::size_t lastBreak = std::string::npos; // in out: after this character a line may end
    for (const char c : text) {
        out.push_back(c);
        ++column;
        if (c == '\n') {
            column = 0;
            lastBreak = std::string::npos;
            continue;
        }
        if (c == '/' || c == ' ') {
            lastBreak = out.size() - 1;
        }
        // With width 44, the 45th character triggers the break: if the last space was the 40th,
        // the line ends there and the five characters after it start the next, so column becomes
        // 5.
        if (column > width && lastBreak != std::string::npos) {
            out.insert(lastBreak + 1, 1, '\n'); // a space stays at the line's end, where it does not show
            column = out.size() - out.rfind('\n') - 1;
            lastBreak = std::string::npos;
        }
    }
    return out;
}

std::string Fill(std::string text, std::string_view name, const std::string& value) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search resumes behind the inserted value, so a value that itself contains the mark
    // cannot loop forever.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

std::string ReasonTerm(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "DiskFull_reason";
    case EACCES:
    case EPERM:
    case EROFS:
        return "NoPermission_reason";
    default:
        return "WriteError_reason";
    }
}

// A browser keeps the files in its own storage, out of the player's reach: its texts name no path.
std::string Term(std::string term, bool paths) {
    return paths ? term : term + "_browser";
}

} // namespace

std::string SaveNotice::Compose(const std::vector<SaveAlert>& alerts, Localization& localization,
                                bool paths) {
    std::string text;
    for (const SaveAlert& alert : alerts) {
        const bool preferences = alert.Source == SaveAlertSource::Preferences;
        const auto translate = [&](const char* term) { return localization.Translate(Term(term, paths)); };
        std::string line;
        switch (alert.Kind) {
        case SaveAlertKind::MovedAside:
            line = Fill(translate(preferences ? "PreferencesMovedAside_notice" : "StoreMovedAside_notice"),
                        "file", alert.MovedTo);
            break;
        case SaveAlertKind::Recovered:
            line = Fill(translate("StoreRecovered_notice"), "file", alert.File);
            break;
        case SaveAlertKind::Missing:
            line = Fill(translate("StoreMissing_notice"), "file", alert.File);
            break;
        case SaveAlertKind::SaveFailed:
            // The reason goes in before the file, so a path containing "{reason}" stays as it is.
            // Without paths, ENOSPC gives the term "DiskFull_reason_browser".
            line = Fill(translate(preferences ? "PreferencesSaveFailed_notice" : "StoreSaveFailed_notice"),
                        "reason", localization.Translate(Term(ReasonTerm(alert.Errno), paths)));
            line = Fill(std::move(line), "file", alert.File);
            break;
        }
        if (!text.empty()) {
            text += "\n\n";
        }
        text += Wrap(line, 44);
    }
    return text;
}

void SaveNotice::OnFrame() {
    // While Label is null the version is not recorded, so a label set later still gets the pending
    // text.
    if (Label != nullptr && shownVersion_ != SaveAlerts::Version()) {
        shownVersion_ = SaveAlerts::Version();
        Label->Text =
            Compose(SaveAlerts::Current(), Localization::Instance(), Device::Current().ShowsFilePaths());
    }
}

} // namespace ringside
