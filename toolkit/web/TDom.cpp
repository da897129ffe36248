#include "TDom.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The page's form module is Module.sailboatPage; each function here hands one
// message of BRIDGE.md to it, under the message's own name. Texts go as a
// pointer and a length into the module's memory, and come back in memory
// that the page allocates with malloc.

// clang-format off
EM_JS(int, sailboat_dom_create, (const char* kind, int parent), {
    return Module.sailboatPage.create(UTF8ToString(kind), parent);
});
EM_JS(void, sailboat_dom_remove, (int id), {
    Module.sailboatPage.remove(id);
});
EM_JS(void, sailboat_dom_setName, (int id, const char* text, int length), {
    Module.sailboatPage.setName(id, Module.sailboatPage.utf8(HEAPU8, text, length));
});
EM_JS(void, sailboat_dom_setBounds, (int id, int left, int top, int width, int height), {
    Module.sailboatPage.setBounds(id, left, top, width, height);
});
EM_JS(void, sailboat_dom_setText, (int id, const char* text, int length), {
    Module.sailboatPage.setText(id, Module.sailboatPage.utf8(HEAPU8, text, length));
});
EM_JS(char*, sailboat_dom_text, (int id, int* length), {
    const bytes = Module.sailboatPage.text(id);
    const memory = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, memory);
    HEAP32[length >> 2] = bytes.length;
    return memory;
});
EM_JS(void, sailboat_dom_setColors, (int id, const char* background, const char* text), {
    Module.sailboatPage.setColors(id, UTF8ToString(background), UTF8ToString(text));
});
EM_JS(void, sailboat_dom_setAccessibleName, (int id, const char* text, int length), {
    Module.sailboatPage.setAccessibleName(id, Module.sailboatPage.utf8(HEAPU8, text, length));
});
EM_JS(void, sailboat_dom_setLabelled, (int label, const int* targets, int count), {
    Module.sailboatPage.setLabelled(label, Array.from(HEAP32.subarray(targets >> 2, (targets >> 2) + count)));
});
EM_JS(void, sailboat_dom_arrangeTabOrder, (int form, const int* controls, int count), {
    Module.sailboatPage.arrangeTabOrder(form, Array.from(HEAP32.subarray(controls >> 2, (controls >> 2) + count)));
});
EM_JS(void, sailboat_dom_neededSize, (int id, int* size), {
    const needed = Module.sailboatPage.neededSize(id);
    HEAP32[size >> 2] = needed[0];
    HEAP32[(size >> 2) + 1] = needed[1];
});
EM_JS(void, sailboat_dom_setVisible, (int id, int visible), {
    Module.sailboatPage.setVisible(id, visible !== 0);
});
EM_JS(void, sailboat_dom_focus, (int id), {
    Module.sailboatPage.focus(id);
});
EM_JS(int, sailboat_dom_background, (int id), {
    return Module.sailboatPage.background(id);
});
EM_JS(int, sailboat_dom_foreground, (int id), {
    return Module.sailboatPage.foreground(id);
});
EM_JS(void, sailboat_dom_putPixels, (int id, const void* rows, int stride, int x, int y, int width, int height), {
    Module.sailboatPage.putPixels(id, new Uint8ClampedArray(HEAPU8.buffer, rows, stride * height * 4), stride, x, y,
                                  width, height);
});
EM_JS(void, sailboat_dom_describe, (int id, const char* name, int nameLength, const char* text, int textLength,
                                    int announce), {
    const page = Module.sailboatPage;
    page.describe(id, page.utf8(HEAPU8, name, nameLength), page.utf8(HEAPU8, text, textLength), announce !== 0);
});
EM_JS(void, sailboat_dom_showDialog, (const char* title, int titleLength, const char* text, int textLength,
                                      const char* copy, int copyLength), {
    const page = Module.sailboatPage;
    page.showDialog(page.utf8(HEAPU8, title, titleLength), page.utf8(HEAPU8, text, textLength),
                    page.utf8(HEAPU8, copy, copyLength));
});
EM_JS(void, sailboat_dom_endProgram, (), {
    Module.sailboatPage.endProgram();
});
EM_JS(int, sailboat_dom_decimalSeparator, (), {
    return Module.sailboatPage.decimalSeparator();
});
EM_JS(int, sailboat_dom_thousandSeparator, (), {
    return Module.sailboatPage.thousandSeparator();
});
EM_JS(int, sailboat_dom_forcedColors, (), {
    return Module.sailboatPage.forcedColors() ? 1 : 0;
});
EM_JS(int, sailboat_dom_systemColor, (const char* keyword), {
    return Module.sailboatPage.systemColor(UTF8ToString(keyword));
});
// clang-format on

namespace TDom {

namespace {

int Length(std::string_view text) { return static_cast<int>(text.size()); }

const char* KindName(TKind kind)
{
    switch (kind) {
    case TKind::Form:
        return "form";
    case TKind::Label:
        return "label";
    case TKind::Edit:
        return "edit";
    case TKind::Button:
        return "button";
    case TKind::PaintBox:
        return "paintbox";
    }
    return "";
}

// A colour as CSS has it; clDefault shows what lies behind the element.
std::string CssColor(TColor color)
{
    if (color == clDefault)
        return "transparent";
    return "rgb(" + std::to_string(Red(color)) + "," + std::to_string(Green(color)) + "," +
           std::to_string(Blue(color)) + ")";
}

} // namespace

int Create(TKind kind, int parent) { return sailboat_dom_create(KindName(kind), parent); }
void Remove(int id) { sailboat_dom_remove(id); }
void SetName(int id, std::string_view name) { sailboat_dom_setName(id, name.data(), Length(name)); }
void SetBounds(int id, int left, int top, int width, int height) { sailboat_dom_setBounds(id, left, top, width, height); }
void SetText(int id, std::string_view text) { sailboat_dom_setText(id, text.data(), Length(text)); }

std::string Text(int id)
{
    int length = 0;
    char* text = sailboat_dom_text(id, &length);
    std::string result(text, static_cast<std::size_t>(length));
    std::free(text);
    return result;
}

void SetColors(int id, TColor background, TColor text)
{
    sailboat_dom_setColors(id, CssColor(background).c_str(), CssColor(text).c_str());
}

void SetAccessibleName(int id, std::string_view name)
{
    sailboat_dom_setAccessibleName(id, name.data(), Length(name));
}

void SetLabelled(int label, std::span<const int> targets)
{
    sailboat_dom_setLabelled(label, targets.data(), static_cast<int>(targets.size()));
}

void ArrangeTabOrder(int form, std::span<const int> controls)
{
    sailboat_dom_arrangeTabOrder(form, controls.data(), static_cast<int>(controls.size()));
}

TSize NeededSize(int id)
{
    int size[2] = {0, 0};
    sailboat_dom_neededSize(id, size);
    return {size[0], size[1]};
}

void SetVisible(int id, bool visible) { sailboat_dom_setVisible(id, visible ? 1 : 0); }
void Focus(int id) { sailboat_dom_focus(id); }
TColor Background(int id) { return static_cast<TColor>(sailboat_dom_background(id)); }
TColor Foreground(int id) { return static_cast<TColor>(sailboat_dom_foreground(id)); }

void PutPixels(int id, const std::uint32_t* pixels, int stride, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The page takes the rectangle's rows whole, straight out of the
    // module's memory, and puts only the rectangle.
    sailboat_dom_putPixels(id, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), stride, x, y,
                           width, height);
}

void Describe(int id, std::string_view name, std::string_view description, bool announce)
{
    sailboat_dom_describe(id, name.data(), Length(name), description.data(), Length(description), announce ? 1 : 0);
}

void ShowDialog(std::string_view title, std::string_view text, std::string_view copy)
{
    sailboat_dom_showDialog(title.data(), Length(title), text.data(), Length(text), copy.data(), Length(copy));
}

void EndProgram() { sailboat_dom_endProgram(); }
char32_t DecimalSeparator() { return static_cast<char32_t>(sailboat_dom_decimalSeparator()); }
char32_t ThousandSeparator() { return static_cast<char32_t>(sailboat_dom_thousandSeparator()); }
bool ForcedColors() { return sailboat_dom_forcedColors() != 0; }
TColor SystemColor(const char* keyword) { return static_cast<TColor>(sailboat_dom_systemColor(keyword)); }

} // namespace TDom
