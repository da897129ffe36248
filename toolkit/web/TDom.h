#pragma once

#include "Colors.h"
#include "Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Every call from the web widget set into the page's JavaScript, each a
// message of BRIDGE.md that the page's form module answers under the same
// name (SetText is setText there). Elements are known by a number that the
// page hands out; texts cross as UTF-8, whole, NUL characters included.
namespace TDom {

enum class TKind { Form, Label, Edit, Button, PaintBox };

// A new element of the kind inside the element parent (0: the page's
// own container), hidden while it is a form.
int Create(TKind kind, int parent);
void Remove(int id);
// The name the element is found by: the control's or the form's name.
void SetName(int id, std::string_view name);
// Position and size in CSS pixels, inside the parent form.
void SetBounds(int id, int left, int top, int width, int height);
// A label's or a button's caption, a form's title, an edit box's text.
void SetText(int id, std::string_view text);
// An edit box's text as the desktop's toolkit would hand it over.
std::string Text(int id);
void SetColors(int id, TColor background, TColor text);
void SetAccessibleName(int id, std::string_view name);
// The controls a label names, for assistive technology.
void SetLabelled(int label, std::span<const int> targets);
// The order in which the keyboard goes through the focusable controls.
void ArrangeTabOrder(int form, std::span<const int> controls);
// The least size that shows the element's text whole at its font.
TSize NeededSize(int id);
void SetVisible(int id, bool visible);
void Focus(int id);
// The colours the page gives an element by itself: its background and its
// text, as the browser resolved them.
TColor Background(int id);
TColor Foreground(int id);
// Pixels in the canvas's own byte order, rows of stride pixels: the
// rectangle (x, y, width, height) of them copied into the canvas.
void PutPixels(int id, const std::uint32_t* pixels, int stride, int x, int y, int width, int height);
// What a screen reader reads for a paint box; announce also reads the
// description out now.
void Describe(int id, std::string_view name, std::string_view description, bool announce);
// The error dialog, modal over the page; its answer comes back through
// sailboat_dialog_answer.
// copy is what Ctrl+C copies from it.
void ShowDialog(std::string_view title, std::string_view text, std::string_view copy);
// The program has ended: the page takes the form away and says so.
void EndProgram();
// The locale's separators, from the browser's language.
char32_t DecimalSeparator();
char32_t ThousandSeparator();
// Whether the browser forces its own colours, and its value of a CSS
// system colour ("Canvas", "ActiveCaption", ...).
bool ForcedColors();
TColor SystemColor(const char* keyword);

} // namespace TDom
