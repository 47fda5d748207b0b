// The text side of the data exchange between edit boxes and fields: numbers are read and shown
// in the C locale whatever the user's locale, and each read checks the field's limit and says
// what is allowed when the text does not meet it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pages/page_fields.h"

// The text an edit box shows for a number field: "20", "0.50".
std::string FieldText(const FieldValue& value);

// Reads `text` into `value` under `limit`. Returns the message for the user when the text is
// not a number or breaks the limit. A number that parsed is kept in `value` even when it is
// out of range; text that is no number leaves `value` as it was. Leading and trailing blanks
// are allowed around a number.
std::optional<std::string> ReadIntText(std::string_view text, const FieldLimit& limit, int& value);
std::optional<std::string> ReadFloatText(std::string_view text, const FieldLimit& limit,
                                         float& value);
// A text field takes `text` as it is; the message says so when it has more characters than
// the limit allows.
std::optional<std::string> ReadStringText(std::string_view text, const FieldLimit& limit,
                                          std::string& value);
