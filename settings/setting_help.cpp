// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/setting_help.h"

#include "settings/setting_rules.h"

namespace {

// `text` with the characters that HTML reads as markup written as entities; bytes above 0x7F
// become the Latin-1 characters they stand for.
std::string Html(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // The cast is needed because char may be signed: byte 0xE9 would then be negative
                // and fail this test. With it, the byte comes out as the entity for 233.
                if (static_cast<unsigned char>(c) >= 0x80) {
                    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// to_string writes six decimals, so the closing zeros go first and then a bare point: 45 passes
// through "45.000000" and "45." to "45", and 0.5 becomes "0.5". The point stops the search, which
// keeps the zero of a whole number such as 10.
std::string Number(double number) {
    std::string text = std::to_string(number);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// An empty span gives an empty string.
std::string Joined(std::span<const std::string_view> items) {
    std::string out;
    for (const std::string_view item : items) {
        out += out.empty() ? "" : ", ";
        out += item;
    }
    return out;
}

// Only the title is escaped here. The intro and the body go in as they are, so callers must pass
// finished HTML.
std::string Page(std::string_view title, std::string_view introHtml, std::string_view body) {
    return "<html><head><title>" + Html(title) + "</title></head><body><h1>" + Html(title) +
           "</h1>\n" + std::string(introHtml) + std::string(body) + "</body></html>\n";
}

// Returns finished HTML that must not pass through Html again, or its tags would show as text. A
// setting the defaults lack gives a dash, while one that is there with an empty value gives
// "(empty)".
std::string DefaultText(const SettingsTable& defaults, std::string_view name) {
    const int position = defaults.FindSetting(name);
    if (position < 0) {
        return "&mdash;";
    }
    const std::string& value = defaults.At(static_cast<std::size_t>(position)).value;
    return value.empty() ? "(empty)" : "<code>" + Html(value) + "</code>";
}

}  // namespace

// The result is a view into the label, not a copy. "MOTD File:" gives "MOTD File". A label of
// nothing but blanks and colons is returned whole.
std::string_view SettingName(const SettingDescription& setting) {
    std::string_view name = setting.label;
    const std::size_t end = name.find_last_not_of(" :");
    return end == std::string_view::npos ? name : name.substr(0, end + 1);
}

// Returns plain text, which the callers escape before they put it into HTML. A limit counts only
// if it is of the type that fits the kind; otherwise the sentence leaves the range out.
std::string SettingValuesText(const SettingDescription& setting) {
    switch (setting.kind) {
        case SettingKind::Int:
            if (const auto* range = std::get_if<IntRange>(&setting.limit)) {
                return "A whole number from " + std::to_string(range->min) + " to " +
                       std::to_string(range->max) + ".";
            }
            return "A whole number.";
        case SettingKind::Real:
            if (const auto* range = std::get_if<RealRange>(&setting.limit)) {
                return "A number from " + Number(range->min) + " to " + Number(range->max) +
                       ", written with " + std::to_string(setting.decimals) + " decimals.";
            }
            return "A number, written with " + std::to_string(setting.decimals) + " decimals.";
        case SettingKind::Text: {
            // Built in pieces, so that limit and form combine: referee_password, a password with a
            // limit of 10, gives "A password of at most 10 characters; left empty, the server
            // keeps the password it has."
            std::string text = setting.form == TextForm::Password ? "A password" : "Text";
            if (const auto* chars = std::get_if<MaxChars>(&setting.limit)) {
                text += " of at most " + std::to_string(chars->count) + " characters";
            }
            if (setting.form == TextForm::Password) {
                text += "; left empty, the server keeps the password it has";
            }
            return text + ".";
        }
        case SettingKind::Check:
            return "1 when ticked, 0 when not.";
        case SettingKind::List:
        case SettingKind::Radio:
            return "One of: " + Joined(setting.items) + ".";
        case SettingKind::BitSet: {
            std::string text = "The sum of the values of the ticked boxes: ";
            bool first = true;
            for (const BitLabel& bit : setting.bits) {
                text += first ? "" : ", ";
                // The shift is done in long long so that bit 31 gives 2147483648 and not a
                // negative number. For the runes the list starts "1 Resist Rune, 2 Strength Rune,
                // 4 Haste Rune".
                text += std::to_string(1LL << bit.bit) + " " + std::string(bit.label);
                first = false;
            }
            return text + ".";
        }
        case SettingKind::Weapon: {
            std::string text = "The value of one weapon: ";
            bool first = true;
            for (const Choice& choice : setting.choices) {
                text += first ? "" : ", ";
                text += choice.label;
                first = false;
            }
            return text + ".";
        }
        case SettingKind::HookColor:
            return "A colour: \"0x\" followed by eight hexadecimal digits.";
    }
    // Each kind returns inside the switch, so only a value outside the enumeration gets here.
    return {};
}

// The whole values sentence is escaped too, since the one for a hook colour contains double
// quotes.
std::string SettingWhatsThis(const SettingDescription& setting) {
    return "<b>" + Html(SettingName(setting)) + "</b> (<code>" + Html(setting.name) +
           "</code>)<br>" + Html(SettingValuesText(setting));
}

// Made from the template number and not the caption, so a tab can be renamed without breaking
// links to its topic. The links in the topics below are all built with this function.
std::string PageTopic(const PageDescription& page) {
    return "page-" + std::to_string(page.templateId);
}

std::string PageHelpHtml(const PageDescription& page, const SettingsTable& defaults,
                         std::string_view introHtml) {
    std::string body =
        "<h2>Settings</h2>\n<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"
        "<tr><th>Setting</th><th>Variable</th><th>Values</th><th>Default</th></tr>\n";
    for (const SettingDescription& setting : page.settings) {
        // The default goes in without Html because DefaultText has already escaped it and added
        // its tags.
        body += "<tr><td>" + Html(SettingName(setting)) + "</td><td><code>" + Html(setting.name) +
                "</code></td><td>" + Html(SettingValuesText(setting)) + "</td><td>" +
                DefaultText(defaults, setting.name) + "</td></tr>\n";
    }
    body += "</table>\n<p><a href=\"help:" + std::string(kContentsTopic) + "\">Contents</a></p>\n";
    return Page(page.caption, introHtml, body);
}

// The link to a tab's topic sits on its heading; the settings follow in one paragraph as name and
// default, separated by commas.
std::string ServerSettingsHelpHtml(const SettingsTable& defaults, std::string_view introHtml) {
    std::string body;
    for (const PageDescription* page : SettingsPages()) {
        body += "<h2><a href=\"help:" + PageTopic(*page) + "\">" + Html(page->caption) +
                "</a></h2>\n<p>";
        // Starts afresh for each page, so no paragraph opens with a comma.
        bool first = true;
        for (const SettingDescription& setting : page->settings) {
            body += first ? "" : ", ";
            body +=
                "<code>" + Html(setting.name) + "</code> " + DefaultText(defaults, setting.name);
            first = false;
        }
        body += "</p>\n";
    }
    return Page("Skarrow Server Settings", introHtml, body);
}

// The tabs come from SettingsPages(), so a page added to that array appears here without a change.
std::string ContentsHelpHtml(std::string_view introHtml) {
    std::string body = "<ul>\n<li><a href=\"help:" + std::string(kServerSettingsTopic) +
                       "\">Skarrow Server Settings</a></li>\n";
    for (const PageDescription* page : SettingsPages()) {
        body +=
            "<li><a href=\"help:" + PageTopic(*page) + "\">" + Html(page->caption) + "</a></li>\n";
    }
    return Page("Cfgwright Help", introHtml, body + "</ul>\n");
}
