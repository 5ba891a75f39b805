// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/palette_choice.h"

#include <algorithm>

namespace krombix {

namespace {

// As many of the palettes a name stands for as a message names.
constexpr std::size_t kChoicesShown = 5;

// N of '#N', none for any other name.
std::optional<std::size_t> paletteNumber(const std::string& name) {
    if (name.size() < 2 || name.size() > 19 || name[0] != '#') return std::nullopt;
    std::size_t number = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    return number;
}

std::string numbered(std::size_t number) {
    return "#" + std::to_string(number);
}

}  // namespace

PaletteChoice::PaletteChoice(std::optional<std::string> wanted)
    : wanted_(std::move(wanted)), wantedNumber_(wanted_ ? paletteNumber(*wanted_) : std::nullopt) {}

void PaletteChoice::consider(const PaletteInFile& palette, const std::string& own,
                             const std::string& listed) {
    ++seen_;
    if (!wanted_) {
        if (seen_ == 1) first_ = Candidate{seen_, listed, false, palette.palette()};
        return;
    }
    const bool ownNameWanted = own == *wanted_;
    if (seen_ == wantedNumber_)
        numbered_ = Candidate{seen_, listed, ownNameWanted, palette.palette()};
    if (listed == *wanted_) {
        listed_ = Candidate{seen_, listed, ownNameWanted, palette.palette()};
    } else if (ownNameWanted) {
        // Its colours are never taken: it is chosen by its listed name or number.
        if (ownNamed_.size() < kChoicesShown) ownNamed_.push_back({seen_, listed, true, {}});
        ++ownNamedCount_;
    }
}

std::optional<Palette> PaletteChoice::chosen(std::string& why) const {
    const std::string count = "holds " + std::to_string(seen_) + " palettes";
    if (!wanted_) {
        if (seen_ == 1) return first_->palette;
        why = count + ": choose one with --palette NAME (see --list)";
        return std::nullopt;
    }
    const std::optional<Candidate>& named = numbered_ ? numbered_ : listed_;
    if (!named) {
        why = wantedNumber_ ? count + ": there is no " + *wanted_ + " (see --list)"
                            : "holds no palette named '" + *wanted_ + "' (see --list)";
        return std::nullopt;
    }
    const bool listedIsAnother = listed_ && listed_->number != named->number;
    const bool ownNamesAreOthers = !named->ownNameWanted && ownNamedCount_ > 0;
    if (!listedIsAnother && !ownNamesAreOthers) return named->palette;
    why = ambiguity(*named);
    return std::nullopt;
}

std::string PaletteChoice::ambiguity(const Candidate& named) const {
    std::vector<const Candidate*> choices{&named};
    if (listed_ && listed_->number != named.number) choices.push_back(&*listed_);
    std::size_t left = 0;
    if (!named.ownNameWanted) {
        for (const Candidate& other : ownNamed_) choices.push_back(&other);
        left = ownNamedCount_ - ownNamed_.size();
    }
    std::sort(choices.begin(), choices.end(),
              [](const Candidate* a, const Candidate* b) { return a->number < b->number; });
    std::string text = "'" + *wanted_ + "' stands for";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        text += i == 0 ? " " : (i + 1 == choices.size() && left == 0 ? " and " : ", ");
        text += numbered(choices[i]->number) + " '" + choices[i]->listed + "'";
    }
    if (left > 0) text += " and " + std::to_string(left) + " more";
    return text + ": choose one by its number, as --palette '" + numbered(choices[0]->number) + "'";
}

}  // namespace krombix
