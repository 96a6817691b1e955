// The document type declaration's internal entities: references expanded
// in content (markup and all) and in attribute values (kept one value),
// what is left to the XML reader left alone, and declarations or entities
// that cannot be expanded refused with their reason. Not tested here: the
// drawing read from the result (the drawing tests import one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/svg/xml_entities.h"

namespace {

using host::svg::ExpandInternalEntities;

// Runs ExpandInternalEntities on whole documents held in a string, which it rewrites in place, and
// checks the text, the warnings and the error that come back. The first test builds its documents
// from this struct: a fixed head, the subset's declarations and a body, of which the body alone
// may change. The others cover texts with nothing to expand, external entities, which are left in
// place with a warning, and refusals, after which the text must be as it was.
struct ExpandCase {
    const char* what;
    std::string subset;    // the internal subset's declarations
    std::string body;      // the text after the declaration
    std::string expanded;  // the body as expanded
};

TEST(XmlEntities, ReferencesAreReplacedByTheirText) {
    // In a value the delimiting quote and < are escaped, so that the value neither ends early nor
    // breaks the markup; the other kind of quote stays. The quoted > in the ATTLIST must not end
    // that declaration, and p, a parameter entity, does not answer to &p; in content.
    const ExpandCase cases[] = {
        {"content, markup and all", "<!ENTITY dot \"<circle r='1'/>\">", "<svg>&dot;&dot;</svg>",
         "<svg><circle r='1'/><circle r='1'/></svg>"},
        {"an attribute value", "<!ENTITY ns \"http://www.w3.org/2000/svg\">", "<svg xmlns=\"&ns;\"/>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"a value's quote and < escaped", "<!ENTITY q '\"a\" < b'>", "<svg id=\"&q;\" class='&q;'/>",
         "<svg id=\"&quot;a&quot; &lt; b\" class='\"a\" &lt; b'/>"},
        {"entities within entities, in content and in values", "<!ENTITY a 'x'><!ENTITY b '&a;&a;'>",
         "<svg id='&b;'>&b;</svg>", "<svg id='xx'>xx</svg>"},
        {"the first declaration counts", "<!ENTITY a 'first'><!ENTITY a 'second'>", "<svg>&a;</svg>",
         "<svg>first</svg>"},
        {"predefined, character and undeclared references left", "<!ENTITY a 'x'>",
         "<svg id='&lt;&#65;&b;'>&amp;&#x41;&b; & </svg>", "<svg id='&lt;&#65;&b;'>&amp;&#x41;&b; & </svg>"},
        {"comments, CDATA and instructions left", "<!ENTITY a 'x'>",
         "<svg><!-- &a; --><style><![CDATA[&a;]]></style><?pi &a;?></svg>",
         "<svg><!-- &a; --><style><![CDATA[&a;]]></style><?pi &a;?></svg>"},
        {"other declarations, comments and parameter entities passed over",
         "<!-- x --><!ELEMENT svg ANY><!ATTLIST svg id CDATA '>'><!ENTITY % p 'q'>%p;<!ENTITY a 'x'>",
         "<svg>&a;&p;</svg>", "<svg>x&p;</svg>"},
    };
    for (const ExpandCase& c : cases) {
        // The XML declaration and comment come first, so the document type declaration has to be
        // found past them. The head is expected back unchanged, with its entity declarations still
        // in it.
        const std::string head = "<?xml version='1.0'?>\n<!-- made by hand -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [\n" + c.subset + "\n]>\n";
        std::string text = head + c.body;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(ExpandInternalEntities(&text, &warnings, &error)) << c.what << ": " << error;
        EXPECT_EQ(text, head + c.expanded) << c.what;
        // References left alone, such as the undeclared &b;, cause no warning.
        EXPECT_TRUE(warnings.empty()) << c.what;
    }
}

TEST(XmlEntities, TextWithoutInternalEntitiesIsLeftAsItIs) {
    // In the third text the declaration sits inside a comment, and in the last the unfinished
    // <!ENTITY comes after the subset, so neither may be read as a declaration.
    for (std::string text : {std::string("<svg>&a;</svg>"), std::string("<!DOCTYPE svg SYSTEM 'x.dtd'><svg/>"),
                             std::string("<svg><!-- <!ENTITY a 'x'> --></svg>"),
                             std::string("<!DOCTYPE svg [ <!ELEMENT svg ANY> ]><svg>&a; <!ENTITY</svg>")}) {
        const std::string before = text;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_TRUE(ExpandInternalEntities(&text, &warnings, &error)) << before << ": " << error;
        EXPECT_EQ(text, before);
    }
}

TEST(XmlEntities, ExternalEntitiesAreNamedOnceAndLeft) {
    std::string text =
        "<!DOCTYPE svg [<!ENTITY logo SYSTEM 'logo.xml'><!ENTITY a 'x'><!ENTITY b PUBLIC 'b' 'b.xml'>]>"
        "<svg>&logo;&a;&logo;&b;</svg>";
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ExpandInternalEntities(&text, &warnings, &error)) << error;
    // An external entity does not stop the internal ones: &a; between the two &logo; still becomes
    // x.
    EXPECT_NE(text.find("<svg>&logo;x&logo;&b;</svg>"), std::string::npos) << text;
    // Stops the test here if the list is empty, since the next check reads its first element. One
    // warning names both entities, logo once although it is used twice.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "external entities (files the document type declaration names) not carried over: &logo;, &b;");
}

TEST(XmlEntities, WhatCannotBeExpandedIsRefusedAndTheTextKept) {
    // Ten references to the next entity, eight deep: 10^8 copies of "ha".
    std::string laughs = "<!ENTITY l0 'ha'>";
    // At two bytes a copy, l8 would come to 200,000,000 bytes, past the 64 MiB (67,108,864) of the
    // expected reason, while the declarations themselves stay small.
    for (int i = 1; i <= 8; ++i) {
        std::string next = "l" + std::to_string(i), previous = "&l" + std::to_string(i - 1) + ";";
        std::string text;
        for (int k = 0; k < 10; ++k) text += previous;
        laughs += "<!ENTITY " + next + " '" + text + "'>";
    }
    std::string deep = "<!ENTITY d0 'x'>";
    // One reference per level keeps the text at a single character, so depth alone can cause the
    // refusal. The chain ends one past ENTITY_MAX_DEPTH. The expected reason spells out 16, so a
    // change to the constant means looking at that string too.
    for (int i = 1; i <= host::svg::ENTITY_MAX_DEPTH + 1; ++i) {
        deep += "<!ENTITY d" + std::to_string(i) + " '&d" + std::to_string(i - 1) + ";'>";
    }
    struct RefusedCase {
        std::string text;
        std::string reason;  // a part of it
    };
    // A loop through a second entity is caught as well: a leads to b and back, and a is named. The
    // open comment swallows the closing bracket, so that subset counts as unended.
    const RefusedCase cases[] = {
        {"<!DOCTYPE svg [" + laughs + "]><svg>&l8;</svg>", "expand it beyond 64 MiB"},
        {"<!DOCTYPE svg [" + deep + "]><svg>&d" + std::to_string(host::svg::ENTITY_MAX_DEPTH + 1) + ";</svg>",
         "deeper than 16"},
        {"<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><svg>&a;</svg>", "the entity a refers to itself"},
        {"<!DOCTYPE svg [<!ENTITY a 'x'>", "does not end"},
        {"<!DOCTYPE svg [<!ENTITY a 'x'> <!-- open ]><svg/>", "does not end"},
        {"<!DOCTYPE svg [<!ENTITY a x>]><svg/>", "neither a quoted text"},
        {"<!DOCTYPE svg [<!ENTITY 'x'>]><svg/>", "without a name"},
        {"<!DOCTYPE svg [<!ENTITY a 'x'> junk]><svg/>", "unexpected text"},
    };
    for (const RefusedCase& c : cases) {
        std::string text = c.text;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ExpandInternalEntities(&text, &warnings, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Expansion works in place, so this shows that a refusal leaves no half-expanded text
        // behind.
        EXPECT_EQ(text, c.text) << c.reason;
    }
}

}  // namespace
