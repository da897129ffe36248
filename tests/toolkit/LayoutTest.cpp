#include "Layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Layout, TheProgramsFormsReadAsTheyAreLaidOut)
{
    const TFormLayout form = ParseLayout(LayoutResource(":/sailboat/layouts/Form1.json"), "Form1");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.Caption, "Form1");
    EXPECT_EQ(form.Left, 201);
    EXPECT_EQ(form.Top, 2);
    EXPECT_EQ(form.ClientWidth, 1341);
    EXPECT_EQ(form.ClientHeight, 989);
    ASSERT_EQ(form.Controls.size(), 11u);
    const TControlLayout& label = form.Controls[1];
    EXPECT_EQ(label.Class, "TLabel");
    EXPECT_EQ(label.Caption, "Коэффициент масштабирования");
    EXPECT_EQ(label.Color, clGradientActiveCaption);
    EXPECT_EQ(label.LabelFor, std::vector<std::string>{"Edit1"});
    EXPECT_EQ(label.TabOrder, -1);
    const TControlLayout& edit4 = form.Controls[9];
    EXPECT_EQ(edit4.Name, "Edit4");
    EXPECT_EQ(edit4.AccessibleName, "Координаты смещения: вверх");
    EXPECT_EQ(edit4.TabOrder, 5);
    EXPECT_EQ(edit4.Left, 1056);
    EXPECT_EQ(ParseLayout(LayoutResource(":/sailboat/layouts/Form2.json"), "Form2").Name, "Form2");
}

TEST(Layout, AnUnknownResourceIsAProgrammingError)
{
    EXPECT_THROW(LayoutResource(":/sailboat/layouts/Form3.json"), std::logic_error);
}

struct TTextRow {
    const char* Name;
    const char* Json;
    const char* Caption;
};

class LayoutTexts : public testing::TestWithParam<TTextRow> {};

TEST_P(LayoutTexts, StringsReadAsUtf8)
{
    const std::string json = std::string(R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Caption": )") +
                             GetParam().Json + "}";
    EXPECT_EQ(ParseLayout(json, "test").Caption, GetParam().Caption);
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutTexts, testing::Values(
    TTextRow{"Plain", R"("Form1")", "Form1"},
    TTextRow{"Empty", R"("")", ""},
    TTextRow{"EscapeBetweenRuns", R"("ab\ncd\u0041ef")", "ab\ncdAef"},
    TTextRow{"EscapedQuoteAndBackslash", R"("a\"b\\c\/d")", "a\"b\\c/d"},
    TTextRow{"ControlEscapes", R"("\t\n\r\b\f")", "\t\n\r\b\f"},
    TTextRow{"CyrillicByEscape", R"("\u0423\u0433\u043e\u043b")", "Угол"},
    TTextRow{"SurrogatePairByEscape", R"("\ud83d\udea4")", "\xF0\x9F\x9A\xA4"},
    TTextRow{"Utf8AsItStands", R"("Угол поворота")", "Угол поворота"}),
    [](const testing::TestParamInfo<TTextRow>& info) { return std::string(info.param.Name); });

struct TMemberRow {
    const char* Name;
    const char* Json;
    int Left;
};

class LayoutMembers : public testing::TestWithParam<TMemberRow> {};

TEST_P(LayoutMembers, AreFoundByTheirWholeName)
{
    EXPECT_EQ(ParseLayout(GetParam().Json, "members").Left, GetParam().Left);
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutMembers, testing::Values(
    TMemberRow{"InAnyOrder", R"({"Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Left": 5})", 5},
    TMemberRow{"TheLaterOfTwoStands", R"({"Left": 1, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Left": 2})", 2},
    TMemberRow{"NotOneOfANestedObject", R"({"X": {"Left": 9}, "Left": 3, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})", 3},
    TMemberRow{"NotOneWhoseNameBeginsTheSame",
               R"({"LeftX": 7, "Lef": 8, "Left": 4, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})", 4}),
    [](const testing::TestParamInfo<TMemberRow>& info) { return std::string(info.param.Name); });

struct TBadRow {
    const char* Name;
    const char* Json;
};

class BadLayouts : public testing::TestWithParam<TBadRow> {};

TEST_P(BadLayouts, AreProgrammingErrors)
{
    EXPECT_THROW(ParseLayout(GetParam().Json, "bad"), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadLayouts, testing::Values(
    TBadRow{"Empty", ""},
    TBadRow{"NotAnObject", "[1, 2]"},
    TBadRow{"TextAfterTheValue", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1} x)"},
    TBadRow{"LacksLeft", R"({"Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"LeftOnlyInANestedObject", R"({"X": {"Left": 0}, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"LeftInOtherCase", R"({"left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"LeftNotWhole", R"({"Left": 0.5, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"LeftAString", R"({"Left": "0", "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"LeftBeyondAnyScreen", R"({"Left": 99999999999, "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"UnterminatedString", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Caption": "a)"},
    TBadRow{"LoneHighSurrogate", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Caption": "\ud83d"})"},
    TBadRow{"LoneLowSurrogate", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Caption": "\udea4"})"},
    TBadRow{"BadEscape", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Caption": "\x41"})"},
    TBadRow{"RawLineBreakInAString", "{\"Left\": 0, \"Top\": 0, \"ClientWidth\": 1, \"ClientHeight\": 1, \"Caption\": \"a\nb\"}"},
    TBadRow{"MissingComma", R"({"Left": 0 "Top": 0, "ClientWidth": 1, "ClientHeight": 1})"},
    TBadRow{"ControlsNotAList", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Controls": {}})"},
    TBadRow{"AControlNotAnObject", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Controls": [1]})"},
    TBadRow{"AControlWithoutWidth",
            R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1, "Controls": [{"Left": 0, "Top": 0, "Height": 1}]})"},
    TBadRow{"AnUnknownColour", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1,
            "Controls": [{"Left": 0, "Top": 0, "Width": 1, "Height": 1, "Color": "clPurple"}]})"},
    TBadRow{"LabelForNotAList", R"({"Left": 0, "Top": 0, "ClientWidth": 1, "ClientHeight": 1,
            "Controls": [{"Left": 0, "Top": 0, "Width": 1, "Height": 1, "LabelFor": "Edit1"}]})"},
    TBadRow{"NestedTooDeeply", "{\"Left\": 0, \"Top\": 0, \"ClientWidth\": 1, \"ClientHeight\": 1, \"X\": "
                               "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"}),
    [](const testing::TestParamInfo<TBadRow>& info) { return std::string(info.param.Name); });

struct TColorRow {
    const char* Name;
    const char* Text;
    TColor Color;
};

class LayoutColors : public testing::TestWithParam<TColorRow> {};

TEST_P(LayoutColors, NameTheirColour)
{
    EXPECT_EQ(ParseLayoutColor(GetParam().Text), GetParam().Color);
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutColors, testing::Values(
    TColorRow{"Default", "clDefault", clDefault},
    TColorRow{"ButtonFace", "clBtnFace", clBtnFace},
    TColorRow{"ActiveCaption", "clGradientActiveCaption", clGradientActiveCaption},
    TColorRow{"InactiveCaption", "clGradientInactiveCaption", clGradientInactiveCaption},
    TColorRow{"RedInTheLowByte", "#FF0000", RGBToColor(255, 0, 0)},
    TColorRow{"LowerCaseHex", "#b9d1ea", RGBToColor(185, 209, 234)}),
    [](const testing::TestParamInfo<TColorRow>& info) { return std::string(info.param.Name); });

TEST(Layout, ABadColourIsAProgrammingError)
{
    for (const char* text : {"#12345", "#12345G", "red", ""})
        EXPECT_THROW(ParseLayoutColor(text), std::logic_error) << text;
}

} // namespace
