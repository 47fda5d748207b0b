/*
 * Builds the descriptions of a page's fields and moves their values between the document and a
 * FieldValue. Each factory fixes the kind, limit, text form and notification that suit one sort of
 * control. LoadField and StoreField then choose the document's getter or setter by that kind. The
 * value must hold the type that goes with the kind: float for Float, a string for Text, and int
 * for the rest.
 */
#include "pages/page_fields.h"

namespace {

// An absent range becomes monostate, so the get_if tests of the text readers find no range and
// skip the limit check.
FieldLimit AsLimit(const auto& limit) {
    if (limit) {
        return *limit;
    }
    return std::monostate{};
}

// A check box, list, radio group or track bar: a whole number without a limit of its own.
Field ChoiceField(FieldKind kind, std::string_view variable, int control, int initial,
                  Notify notify) {
    return {.variable = variable,
            .kind = kind,
            .control = control,
            .initial = initial,
            .limit = std::monostate{},
            .form = TextForm::Raw,
            .notify = notify};
}

// A password loaded as "none" shows as an empty field.
constexpr std::string_view kNoPassword = "none";

}  // namespace

// Works on a copy and leaves the original as it was, so it can be chained to a factory call, as in
// CheckField(...).NotifyTo(Notify::Page).
Field Field::NotifyTo(Notify handler) const {
    Field field = *this;
    field.notify = handler;
    return field;
}

Field IntField(std::string_view variable, int control, int initial, std::optional<IntRange> range) {
    return {.variable = variable,
            .kind = FieldKind::Int,
            .control = control,
            .initial = initial,
            .limit = AsLimit(range),
            .form = TextForm::Raw,
            .notify = Notify::FieldChanged};
}

Field FloatField(std::string_view variable, int control, float initial,
                 std::optional<FloatRange> range) {
    return {.variable = variable,
            .kind = FieldKind::Float,
            .control = control,
            .initial = initial,
            .limit = AsLimit(range),
            .form = TextForm::Raw,
            .notify = Notify::FieldChanged};
}

Field TextField(std::string_view variable, int control, std::string_view initial, TextForm form,
                std::optional<MaxChars> limit) {
    return {.variable = variable,
            .kind = FieldKind::Text,
            .control = control,
            .initial = std::string(initial),
            .limit = AsLimit(limit),
            .form = form,
            .notify = Notify::FieldChanged};
}

// Starts empty. The Password form is what makes LoadField show a stored "none" as an empty field.
Field PasswordField(std::string_view variable, int control, std::optional<MaxChars> limit) {
    return TextField(variable, control, {}, TextForm::Password, limit);
}

Field CheckField(std::string_view variable, int control, int initial) {
    return ChoiceField(FieldKind::Check, variable, control, initial, Notify::FieldChanged);
}

// Differs from check boxes and radio groups in its notification: a choice reports
// SelectionChanged, not FieldChanged.
Field ListField(std::string_view variable, int control, int initial) {
    return ChoiceField(FieldKind::List, variable, control, initial, Notify::SelectionChanged);
}

// The whole group is known by the number of its first button, and its value is a single int.
Field RadioField(std::string_view variable, int firstControl, int initial) {
    return ChoiceField(FieldKind::Radio, variable, firstControl, initial, Notify::FieldChanged);
}

Field TrackBarField(std::string_view variable, int control, int initial) {
    return ChoiceField(FieldKind::TrackBar, variable, control, initial, Notify::Page);
}

// Replaces value with what the document holds for the field's variable. Numbers are assigned
// unconditionally, while text is assigned only when the document returns 0.
void LoadField(const CCfgwrightDoc& doc, const Field& field, FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Float:
            value = doc.GetSettingFloat(field.variable);
            return;
        case FieldKind::Text: {
            std::string text;
            // On a nonzero result value keeps what it had, such as the field's initial text. The
            // last argument is 0 for Quoted and 1 for the other forms, and must match the one
            // StoreField passes.
            if (doc.GetSettingString(field.variable, text,
                                     field.form == TextForm::Quoted ? 0 : 1) != 0) {
                return;
            }
            // Only the exact text "none" in a Password field is cleared; a Raw or Quoted field
            // shows it as it stands.
            if (field.form == TextForm::Password && text == kNoPassword) {
                text.clear();
            }
            value = std::move(text);
            return;
        }
        // Int, Check, List, Radio and TrackBar all end here, as each is kept as a whole number.
        default:
            value = doc.GetSettingInt(field.variable);
            return;
    }
}

// std::get throws if value does not hold the type of the field's kind, so pass the value that was
// loaded or read for this same field. Text is written as it is: the change from "none" to empty is
// made on loading only.
void StoreField(CCfgwrightDoc& doc, const Field& field, const FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Float:
            doc.SetSettingFloat(field.variable, std::get<float>(value));
            return;
        case FieldKind::Text:
            doc.SetSettingString(field.variable, std::get<std::string>(value),
                                 field.form == TextForm::Quoted ? 0 : 1);
            return;
        default:
            doc.SetSettingInt(field.variable, std::get<int>(value));
            return;
    }
}
