/*
 * Holds the layout file format in place from both sides: what layoutText() writes and what
 * parseLayout() accepts or refuses. Round trips show that nothing is lost between the two, one
 * test fixes the written text byte for byte, and another reads a file as a spreadsheet would
 * export it. The error table pins the messages, which lead the user to the line and field at
 * fault. A refused file yields no layout at all, not a partial one.
 */
#include <gtest/gtest.h>

#include "analysis/layout_file.h"
#include "plates.h"

using namespace analysis;
using analysis_test::set;

namespace {

// Gathers the awkward values: a group with a comma and quotes, which needs quoting and doubled
// quotes, a standard at 0, which must not be confused with a missing concentration, and the last
// well of the plate.
Layout elisaLike() {
    Layout layout;
    set(layout, "A1", WellType::Blank, "blank");
    set(layout, "A2", WellType::Blank, "blank");
    set(layout, "B1", WellType::Standard, "S1", 100.0);
    set(layout, "B2", WellType::Standard, "S1", 100.0);
    set(layout, "C1", WellType::Standard, "S2", 0.125);
    set(layout, "H12", WellType::Standard, "S0", 0.0);
    set(layout, "D5", WellType::Sample, "serum, patient \"7\"");
    set(layout, "D6", WellType::Sample, "serum, patient \"7\"");
    set(layout, "E1", WellType::Control, "ctrl");
    return layout;
}

}  // namespace

TEST(LayoutFile, RoundTrips) {
    struct Case {
        const char* name;
        std::function<void(Layout&)> change;
    };
    // Index 40 is D5 (row 3 x 12 + column 4), so the case with a line break renames one of the two
    // serum wells and leaves D6 alone. The empty layout must still produce some text, because
    // parseLayout() refuses an empty file.
    const Case cases[] = {
        {"plain", [](Layout&) {}},
        {"with unit", [](Layout& l) { l.unit = "ng/mL"; }},
        {"with dilution", [](Layout& l) { l.dilutions["serum, patient \"7\""] = 10; }},
        {"with both", [](Layout& l) { l.unit = "µg, per mL"; l.dilutions["ctrl"] = 2.5; }},
        {"a group name over two lines", [](Layout& l) { l.wells[40].group = "first\r\nsecond"; }},
        {"unit without standards",
         [](Layout& l) {
             // Clears the standards too, so the unit has to survive although no concentration uses
             // it.
             l = {};
             l.unit = "U";
             set(l, "A1", WellType::Sample, "x");
         }},
        {"empty", [](Layout& l) { l = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout = elisaLike();
        c.change(layout);
        const std::string text = layoutText(layout);
        const LayoutParse back = parseLayout(text);
        ASSERT_TRUE(back.layout) << back.error << "\n" << text;
        EXPECT_EQ(*back.layout, layout) << text;
        // Writing the parsed layout again must give the same bytes, so loading and saving leaves a
        // file unchanged.
        EXPECT_EQ(layoutText(*back.layout), text);
    }
}

// Wells come out in plate order, A2 before B3, although B3 was set first. The unit and dilution
// columns are missing because nothing uses them, and only the field with a comma is quoted.
TEST(LayoutFile, WritesTheDocumentedForm) {
    Layout layout;
    set(layout, "A1", WellType::Blank);
    set(layout, "B3", WellType::Standard, "S1", 12.5);
    set(layout, "A2", WellType::Sample, "a,b");
    EXPECT_EQ(layoutText(layout),
              "well,type,group,concentration\n"
              "A1,blank,,\n"
              "A2,sample,\"a,b\",\n"
              "B3,standard,S1,12.5\n");
}

// In the literals the escape \xBF ends at "w" only because that is no hex digit; a header
// beginning with a letter from a to f would be swallowed by it.
TEST(LayoutFile, ReadsWhatOthersWrite) {
    // A spreadsheet's export: a byte-order mark, CRLF, lines in any order, a blank line.
    const LayoutParse parsed = parseLayout(
        "\xEF\xBB\xBFwell,type,group,concentration,dilution\r\n"
        "H12,sample,p1,,4\r\n\r\nA1,standard,S,0.5,\r\nB1,standard,S,1e,\r\n");
    EXPECT_FALSE(parsed.layout);   // "1e" is not a plain number
    // The same text without the B1 line is accepted, which shows that the single bad number had
    // the whole file refused.
    const LayoutParse ok = parseLayout(
        "\xEF\xBB\xBFwell,type,group,concentration,dilution\r\n"
        "H12,sample,p1,,4\r\n\r\nA1,standard,S,0.5,\r\n");
    ASSERT_TRUE(ok.layout) << ok.error;
    // Wells are numbered row by row from 0, so H12 is 7 x 12 + 11 = 95.
    EXPECT_EQ(ok.layout->wells[95].type, WellType::Sample);
    EXPECT_EQ(ok.layout->dilution("p1"), 4.0);
    EXPECT_EQ(ok.layout->wells[0].concentration, 0.5);
}

TEST(LayoutFile, ErrorsNameTheLineAndField) {
    struct Case {
        const char* text;
        const char* error;   // the message begins with it
    };
    const Case cases[] = {
        {"", "the file is empty"},
        {"well,kind,group,concentration\n", "line 1: the header must begin with well,type,group,concentration"},
        {"well,type,group,concentration,colour\n", "line 1: header column 'colour' is not known"},
        {"well,type,group,concentration\nA1,blank,\n", "line 2: 3 fields; the header has 4"},
        {"well,type,group,concentration\nI1,blank,,\n", "line 2, field well: 'I1' is not a well"},
        {"well,type,group,concentration\nA13,blank,,\n", "line 2, field well: 'A13' is not a well"},
        {"well,type,group,concentration\nA01,blank,,\n", "line 2, field well: 'A01' is not a well"},
        {"well,type,group,concentration\nA1,blank,,\na1,blank,,\n", "line 3, field well: 'a1' is not a well"},
        {"well,type,group,concentration\nA1,blank,,\n\nA1,sample,,\n", "line 4, field well: A1 is given twice"},
        {"well,type,group,concentration\nA1,Blank,,\n", "line 2, field type: 'Blank' is not a type"},
        {"well,type,group,concentration\nA1,standard,S,\n", "line 2, field concentration: '' is not allowed"},
        {"well,type,group,concentration\nA1,standard,S,1,5\n", "line 2: 5 fields; the header has 4"},
        {"well,type,group,concentration\nA1,standard,S,\"1,5\"\n", "line 2, field concentration: '1,5' is not allowed"},
        {"well,type,group,concentration\nA1,standard,S,-1\n", "line 2, field concentration: '-1' is not allowed"},
        {"well,type,group,concentration\nA1,standard,S,1e3\n", "line 2, field concentration: '1e3' is not allowed"},
        {"well,type,group,concentration\nA1,standard,S,nan\n", "line 2, field concentration: 'nan' is not allowed"},
        {"well,type,group,concentration\nA1,sample,S,3\n", "line 2, field concentration: only a standard"},
        {"well,type,group,concentration\nA1,sample,\"S,3\n", "line 2: a quoted field is not closed properly"},
        {"well,type,group,concentration\nA1,sample,\"a\nb\",\nA2,smaple,,\n", "line 4, field type: 'smaple' is not a type"},
        {"well,type,group,concentration,dilution\nA1,sample,,,2\n", "line 2, field dilution: a dilution belongs to a group"},
        {"well,type,group,concentration,dilution\nA1,sample,p,,0\n", "line 2, field dilution: '0' is not allowed"},
        {"well,type,group,concentration,dilution\nA1,sample,p,,2\nA2,sample,p,,3\n",
         "line 3, field dilution: group p has dilution 2 on an earlier line"},
        {"well,type,group,concentration,unit\nA1,standard,S,1,ng\nA2,standard,S,2,pg\n",
         "line 3, field unit: 'pg' differs from 'ng'"},
        {"well,type,group,concentration\nA1,sample,\xff,\n", "the file is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LayoutParse parsed = parseLayout(c.text);
        EXPECT_FALSE(parsed.layout);
        // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the message free to change.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
}
