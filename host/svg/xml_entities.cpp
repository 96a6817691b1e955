// Reading the document type declaration's entity declarations, then one
// pass over the rest of the text that copies it and expands references.
#include "host/svg/xml_entities.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace host::svg {

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes of a UTF-8 sequence count as name characters: XML allows nearly
// every letter beyond ASCII in names.
bool IsNameStart(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

struct Entity {
    std::string text;       // the replacement text, references not yet expanded
    bool external = false;  // declared as a file (SYSTEM or PUBLIC), not read
};

class DeclarationReader {
public:
    explicit DeclarationReader(std::string_view text) : text_(text) {}

    std::size_t Offset() const { return at_; }
    bool AtEnd() const { return at_ >= text_.size(); }
    bool StartsWith(std::string_view part) const { return text_.substr(at_).starts_with(part); }

    void Advance() { ++at_; }

    void SkipSpace() {
        while (!AtEnd() && IsXmlSpace(text_[at_])) ++at_;
    }

    bool Skip(std::string_view part) {
        if (!StartsWith(part)) return false;
        at_ += part.size();
        return true;
    }

    // Past the next occurrence of end; false when there is none.
    bool SkipPast(std::string_view end) {
        std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    std::optional<std::string_view> Name() {
        if (AtEnd() || !IsNameStart(text_[at_])) return std::nullopt;
        std::size_t start = at_;
        while (!AtEnd() && IsNameChar(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // A literal in single or double quotes, without them.
    std::optional<std::string_view> Quoted() {
        if (AtEnd() || (text_[at_] != '"' && text_[at_] != '\'')) return std::nullopt;
        char quote = text_[at_];
        std::size_t end = text_.find(quote, at_ + 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view inside = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        return inside;
    }

    // Past the '>' that ends a markup declaration, over quoted literals.
    bool SkipDeclaration() {
        while (!AtEnd()) {
            char c = text_[at_];
            if (c == '>') {
                ++at_;
                return true;
            }
            if (c == '"' || c == '\'') {
                if (!Quoted()) return false;
            } else {
                ++at_;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// <!ENTITY name "text"> or <!ENTITY name SYSTEM "file">, the reader just
// past "<!ENTITY". Parameter entities (<!ENTITY % name ...>) are read and
// dropped: they only serve other declarations.
bool ReadEntity(DeclarationReader* reader, std::map<std::string, Entity, std::less<>>* entities,
                std::string* error) {
    reader->SkipSpace();
    const bool parameter = reader->Skip("%");
    reader->SkipSpace();
    std::optional<std::string_view> name = reader->Name();
    if (!name) {
        *error = "an entity declaration without a name at byte " + std::to_string(reader->Offset());
        return false;
    }
    reader->SkipSpace();
    Entity entity;
    if (std::optional<std::string_view> value = reader->Quoted()) {
        entity.text = std::string(*value);
    } else if (reader->StartsWith("SYSTEM") || reader->StartsWith("PUBLIC")) {
        entity.external = true;
    } else {
        *error = "the entity " + std::string(*name) + " has neither a quoted text nor SYSTEM or PUBLIC";
        return false;
    }
    if (!reader->SkipDeclaration()) {
        *error = "the declaration of the entity " + std::string(*name) + " does not end";
        return false;
    }
    if (!parameter) entities->emplace(std::string(*name), std::move(entity));
    return true;
}

// The entities of the internal subset, and where the declaration ends
// (the first byte after its '>'); 0 when the text has no declaration with
// an internal subset.
bool ReadDeclaration(std::string_view text, std::map<std::string, Entity, std::less<>>* entities,
                     std::size_t* end, std::string* error) {
    *end = 0;
    DeclarationReader reader(text);
    reader.Skip("\xEF\xBB\xBF");
    // The prolog: the XML declaration, comments, processing instructions.
    for (;;) {
        reader.SkipSpace();
        if (reader.Skip("<!--")) {
            if (!reader.SkipPast("-->")) return true;
        } else if (reader.Skip("<?")) {
            if (!reader.SkipPast("?>")) return true;
        } else {
            break;
        }
    }
    if (!reader.Skip("<!DOCTYPE")) return true;
    // The root's name and the external identifier, up to the subset.
    while (!reader.AtEnd() && !reader.StartsWith("[") && !reader.StartsWith(">")) {
        if (reader.StartsWith("\"") || reader.StartsWith("'")) {
            if (!reader.Quoted()) break;
        } else {
            reader.Advance();
        }
    }
    if (!reader.Skip("[")) return true;
    for (;;) {
        reader.SkipSpace();
        if (reader.AtEnd()) {
            *error = "the document type declaration does not end";
            return false;
        }
        if (reader.Skip("]")) break;
        bool ended = true;
        if (reader.Skip("<!--")) {
            ended = reader.SkipPast("-->");
        } else if (reader.Skip("<?")) {
            ended = reader.SkipPast("?>");
        } else if (reader.Skip("<!ENTITY")) {
            if (!ReadEntity(&reader, entities, error)) return false;
        } else if (reader.Skip("<!")) {
            ended = reader.SkipDeclaration();  // ELEMENT, ATTLIST, NOTATION
        } else if (reader.Skip("%")) {
            ended = reader.Name().has_value() && reader.Skip(";");  // a parameter entity's reference
        } else {
            *error = "unexpected text in the document type declaration at byte " + std::to_string(reader.Offset());
            return false;
        }
        if (!ended) {
            *error = "the document type declaration does not end";
            return false;
        }
    }
    reader.SkipSpace();
    if (!reader.Skip(">")) {
        *error = "the document type declaration does not end with '>' at byte " + std::to_string(reader.Offset());
        return false;
    }
    *end = reader.Offset();
    return true;
}

class Expander {
public:
    Expander(const std::map<std::string, Entity, std::less<>>& entities, std::size_t maxBytes)
        : entities_(entities), maxBytes_(maxBytes) {}

    const std::vector<std::string>& External() const { return external_; }

    // Copies text to out, references in content and attribute values
    // expanded.
    bool Markup(std::string_view text, std::string* out, int depth, std::string* error) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (!Room(*out, error)) return false;
            char c = text[i];
            if (c == '&') {
                if (!Reference(text, &i, out, depth, false, 0, error)) return false;
            } else if (c == '<') {
                if (!Construct(text, &i, out, depth, error)) return false;
            } else {
                std::size_t next = text.find_first_of("&<", i);
                if (next == std::string_view::npos) next = text.size();
                out->append(text.substr(i, next - i));
                i = next;
            }
        }
        return true;
    }

private:
    bool Room(const std::string& out, std::string* error) const {
        if (out.size() <= maxBytes_) return true;
        *error = "the document's entities expand it beyond " + std::to_string(maxBytes_ >> 20) + " MiB";
        return false;
    }

    // Copies a construct that starts with '<' at *i: a comment, CDATA or
    // processing instruction as it is, a tag with references in its
    // attribute values expanded.
    bool Construct(std::string_view text, std::size_t* i, std::string* out, int depth, std::string* error) {
        for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                   {"<![CDATA[", "]]>"},
                                   {"<?", "?>"},
                                   {"<!", ">"}}) {
            if (text.substr(*i).starts_with(open)) {
                std::size_t end = text.find(close, *i + open.size());
                end = end == std::string_view::npos ? text.size() : end + close.size();
                out->append(text.substr(*i, end - *i));
                *i = end;
                return true;
            }
        }
        // A tag: up to its '>', quoted values with their references.
        out->push_back('<');
        ++*i;
        while (*i < text.size()) {
            char c = text[*i];
            if (c == '>') {
                out->push_back(c);
                ++*i;
                return true;
            }
            if (c != '"' && c != '\'') {
                out->push_back(c);
                ++*i;
                continue;
            }
            out->push_back(c);
            ++*i;
            while (*i < text.size() && text[*i] != c) {
                if (text[*i] == '&') {
                    if (!Reference(text, i, out, depth, true, c, error)) return false;
                } else {
                    out->push_back(text[(*i)++]);
                }
                if (!Room(*out, error)) return false;
            }
            if (*i < text.size()) out->push_back(text[(*i)++]);
        }
        return true;
    }

    // The reference at *i ('&'): a declared internal entity's text in its
    // place, anything else copied for the XML reader.
    bool Reference(std::string_view text, std::size_t* i, std::string* out, int depth, bool inValue, char quote,
                   std::string* error) {
        std::size_t start = *i;
        std::size_t j = start + 1;
        if (j < text.size() && IsNameStart(text[j])) {
            while (j < text.size() && IsNameChar(text[j])) ++j;
        }
        if (j == start + 1 || j >= text.size() || text[j] != ';') {
            out->push_back('&');
            ++*i;
            return true;
        }
        std::string_view name = text.substr(start + 1, j - start - 1);
        *i = j + 1;
        auto found = entities_.find(name);
        if (found == entities_.end() || found->second.external) {
            if (found != entities_.end() && warned_.insert(std::string(name)).second) {
                external_.push_back(std::string(name));
            }
            out->append(text.substr(start, j + 1 - start));
            return true;
        }
        if (depth + 1 > ENTITY_MAX_DEPTH) {
            *error = "the entity " + std::string(name) + " lies deeper than " + std::to_string(ENTITY_MAX_DEPTH) +
                     " entities within entities";
            return false;
        }
        if (!open_.insert(std::string(name)).second) {
            *error = "the entity " + std::string(name) + " refers to itself";
            return false;
        }
        bool expanded = inValue ? Value(found->second.text, out, depth + 1, quote, error)
                                : Markup(found->second.text, out, depth + 1, error);
        open_.erase(std::string(name));
        return expanded;
    }

    // An entity's text inside an attribute value: its own references
    // expanded, and what would end or break the value escaped.
    bool Value(std::string_view text, std::string* out, int depth, char quote, std::string* error) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (!Room(*out, error)) return false;
            char c = text[i];
            if (c == '&') {
                if (!Reference(text, &i, out, depth, true, quote, error)) return false;
            } else {
                if (c == '<') {
                    out->append("&lt;");
                } else if (c == quote) {
                    out->append(quote == '"' ? "&quot;" : "&apos;");
                } else {
                    out->push_back(c);
                }
                ++i;
            }
        }
        return true;
    }

    const std::map<std::string, Entity, std::less<>>& entities_;
    std::size_t maxBytes_;
    std::set<std::string> open_;    // entities being expanded, for references to themselves
    std::set<std::string> warned_;  // external entities named in a warning
    std::vector<std::string> external_;
};

}  // namespace

bool ExpandInternalEntities(std::string* text, std::vector<std::string>* warnings, std::string* error) {
    if (text->find("<!ENTITY") == std::string::npos) return true;
    std::map<std::string, Entity, std::less<>> entities;
    std::size_t end = 0;
    if (!ReadDeclaration(*text, &entities, &end, error)) return false;
    if (end == 0 || entities.empty()) return true;
    std::string expanded(text->substr(0, end));
    Expander expander(entities, text->size() + ENTITY_MAX_BYTES);
    if (!expander.Markup(std::string_view(*text).substr(end), &expanded, 0, error)) return false;
    if (!expander.External().empty()) {
        std::string names;
        for (const std::string& name : expander.External()) names += (names.empty() ? "&" : ", &") + name + ";";
        warnings->push_back("external entities (files the document type declaration names) not carried over: " +
                            names);
    }
    *text = std::move(expanded);
    return true;
}

}  // namespace host::svg
