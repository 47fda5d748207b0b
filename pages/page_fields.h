// What a settings page is made of, written down once as data: its fields in binding order, how
// each is kept in the settings table, and its empty-field checks, browse buttons and Edit
// buttons. One table per page drives the page's load, store, data exchange and limit checks.
// Nothing here needs a window system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "document/cfgwright_doc.h"
#include "platform/platform.h"

// How a field is bound to its control.
enum class FieldKind {
    Int,       // a whole number in an edit box
    Float,     // a real number in an edit box
    Text,      // a string in an edit box
    Check,     // a check box: 0 or 1
    List,      // a drop-down list: the selected index, -1 for none
    Radio,     // a radio group: the index of the checked button, -1 for none
    TrackBar,  // a track bar's position
};

// How a text field is kept in the table.
enum class TextForm {
    Quoted,    // loaded without its enclosing quotes, stored inside double quotes
    Raw,       // loaded and stored as it is
    Password,  // raw; a stored "none" shows as an empty field, and an empty field stores empty
};

// Which handler hears a control's change notification.
enum class Notify {
    FieldChanged,      // marks the page dirty without reading the controls
    SelectionChanged,  // reads all controls, then marks the page dirty
    Page,              // the page connects a handler of its own
};

struct IntRange {
    int min;
    int max;
};
struct FloatRange {
    double min;
    double max;
};
struct MaxChars {
    int count;  // also caps what the edit box accepts
};
using FieldLimit = std::variant<std::monostate, IntRange, FloatRange, MaxChars>;

// A field's value: int for numbers, check boxes, lists, radio groups and track bars; float for
// real numbers; std::string for text.
using FieldValue = std::variant<int, float, std::string>;

struct Field {
    // The table variable; empty for a field that only mirrors a control and is never loaded
    // or stored.
    std::string_view variable;
    FieldKind kind;
    // The control's number; for a radio group the first button, the group being the buttons
    // numbered from there on without a gap.
    int control;
    FieldValue initial;  // the constructor default
    FieldLimit limit;
    TextForm form;
    Notify notify;

    // The same field with its change notification sent elsewhere.
    Field NotifyTo(Notify handler) const;
};

// One field of a page table each: variable, control number, constructor default, limit.
Field IntField(std::string_view variable, int control, int initial, std::optional<IntRange> range);
Field FloatField(std::string_view variable, int control, float initial,
                 std::optional<FloatRange> range);
Field TextField(std::string_view variable, int control, std::string_view initial, TextForm form,
                std::optional<MaxChars> limit);
Field PasswordField(std::string_view variable, int control, std::optional<MaxChars> limit);
Field CheckField(std::string_view variable, int control, int initial = 0);
Field ListField(std::string_view variable, int control, int initial = -1);
Field RadioField(std::string_view variable, int firstControl, int initial = -1);
Field TrackBarField(std::string_view variable, int control, int initial = 0);

// A check run when an edit box loses the focus: an empty field shows `message` in the status
// line and, when `putBack` is given, takes that value and marks the page dirty.
struct EmptyFieldCheck {
    std::string_view variable;
    std::string_view message;
    const char* putBack = nullptr;
};

// The directories that a page's file names are relative to.
enum class PageDirectory {
    Mod,   // ModDirectory, which ends with a separator
    Game,  // GameDirectory, which does not
};

// A "..." button beside a file-name edit box.
struct BrowseButton {
    int button;
    std::string_view variable;
    unsigned flags;  // Ofn::ExistingFile or Ofn::NewFile
    FileFilter filter;
    std::string_view initialSubdirectory = {};  // below ModDirectory; empty: ModDirectory itself
    PageDirectory base = PageDirectory::Mod;    // a chosen file under it is kept relative
    bool forwardSlashes = false;                // every backslash becomes a slash
    std::string_view defaultFileName = {};
};

// An "Edit" button that opens the file a field names in the text editor.
struct EditButton {
    int button;
    std::string_view variable;
    std::string_view failureText = "Couldn't run notepad";
};

struct CPageTable {
    std::vector<Field> fields;  // in binding order
    // The order of the reads from the table; empty: binding order.
    std::vector<std::string_view> loadOrder = {};
    // The order of the writes; empty: the load order.
    std::vector<std::string_view> storeOrder = {};
    std::vector<EmptyFieldCheck> emptyFieldChecks = {};
    std::vector<BrowseButton> browseButtons = {};
    std::vector<EditButton> editButtons = {};
    // The first page's form exists from the start: it is built and loaded when the document
    // is attached. Every other page is built and loaded the first time its tab is shown.
    bool loadsOnAttach = false;
    // False: showing or hiding the page stores nothing; its edits reach the table with the
    // document's commit only.
    bool storesOnShowHide = true;
};

// Reads a field's variable from the document's table. A missing variable loads as -1 (numbers)
// or leaves a text field as it was.
void LoadField(const CCfgwrightDoc& doc, const Field& field, FieldValue& value);
// Writes a field into the table; a missing variable changes nothing.
void StoreField(CCfgwrightDoc& doc, const Field& field, const FieldValue& value);
