/*
 * Reads parameter files into a Document in one pass. The Lexer keeps a stack of open files and
 * hands out one stream of tokens, so the Parser does not see where a sourced file begins or ends.
 * The Parser descends recursively, looking at most a few tokens ahead, and fills the document's
 * blocks, instances, topologies and warnings. Both work on the same Document: the Lexer adds each
 * file's name to it, and every Place is an index into those names plus a line. An error throws
 * BadInput and ends the reading; limits on bytes, files, nesting and values bound what an input
 * can cost.
 */
#include "model/disksim_params.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <system_error>

#include "model/reading.h"
#include "text/number.h"

namespace model::disksim {

namespace {

// The most files one reading opens, sources included.
constexpr size_t max_files = 4096;

// dotdot is a word that is exactly "..": dots do not end a word, so "disk2 .. disk5" is three
// tokens while "disk2..disk5" is one.
enum class Tok : uint8_t { word, lbrace, rbrace, lbrack, rbrack, comma, equal, dotdot, end };

struct Token {
    Tok kind = Tok::end;
    std::string text;
    Place place;
};

std::string shown(const Token& t) {
    switch (t.kind) {
    case Tok::word:
        return model::quoted(t.text);
    case Tok::lbrace:
        return "'{'";
    case Tok::rbrace:
        return "'}'";
    case Tok::lbrack:
        return "'['";
    case Tok::rbrack:
        return "']'";
    case Tok::comma:
        return "','";
    case Tok::equal:
        return "'='";
    case Tok::dotdot:
        return "'..'";
    case Tok::end:
        return "the end of the file";
    }
    return "";
}

// The line end is left out on purpose: skip has to see it to count lines, and word tests for it
// separately.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The characters that end a word, beside blanks and line ends.
bool special(char c) {
    // '#' is not among them, so it opens a comment only where a token could begin; "a#b" is a
    // single word.
    switch (c) {
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case '=':
    case ';':
    case ':':
    case '?':
        return true;
    default:
        return false;
    }
}

// One open file: its text, where the reading is, and its line.
struct Open {
    std::string text;
    size_t at = 0;
    uint32_t line = 1;
    // Index of the file's name in Document::files, which still holds after the file is closed.
    uint32_t file = 0;
    std::string normal; // its path made lexically normal, to find cycles
};

// The tokens of a file and of every file it sources, in reading order, with a few of them
// looked at ahead.
class Lexer {
  public:
    // Keeps references to both, so the document and the reader must outlive the lexer.
    Lexer(Document& doc, const FileReader& files) : doc_(doc), files_(files) {}

    void start(std::string text, const std::string& name) {
        // The first text counts towards the total too, so source() allows the files it reads only
        // what is left.
        total_ = text.size();
        if (text.size() > max_file_bytes)
            throw BadInput(name + ": is larger than " + std::to_string(max_file_bytes) + " bytes");
        push(std::move(text), name);
    }

    // The reference stays good while more tokens are looked at, because adding at the end of a
    // deque does not move its elements; value() relies on this. It dies when next() takes that
    // token. Looking past the end is allowed, as scan keeps returning the end token.
    const Token& peek(size_t k = 0) {
        while (ahead_.size() <= k)
            ahead_.push_back(scan());
        return ahead_[k];
    }

    Token next() {
        peek();
        Token t = std::move(ahead_.front());
        ahead_.pop_front();
        return t;
    }

    [[noreturn]] void fail(const Place& place, const std::string& what) const {
        throw BadInput(doc_.where(place) + ": " + what);
    }

  private:
    void push(std::string text, const std::string& name) {
        // Counts every opening, so a file sourced twice counts twice. Names are only ever added,
        // which keeps the places already handed out valid.
        if (doc_.files.size() >= max_files)
            throw BadInput(name + ": more than " + std::to_string(max_files) + " files sourced");
        Open o;
        o.text = std::move(text);
        o.file = static_cast<uint32_t>(doc_.files.size());
        o.normal = std::filesystem::path(name).lexically_normal().generic_string();
        doc_.files.push_back(name);
        open_.push_back(std::move(o));
    }

    Place here() const { return {open_.back().file, open_.back().line}; }

    // Skips blanks, line ends and comments in the file on top; false at its end.
    bool skip() {
        Open& o = open_.back();
        while (o.at < o.text.size()) {
            const char c = o.text[o.at];
            if (c == '\n') {
                ++o.line;
                ++o.at;
            } else if (blank(c)) {
                ++o.at;
            } else if (c == '#') {
                // Stops before the line end, so that the branch above counts the line.
                while (o.at < o.text.size() && o.text[o.at] != '\n')
                    ++o.at;
            } else {
                return true;
            }
        }
        return false;
    }

    // Reads from the current position without skipping anything, so callers first make sure that a
    // word starts there; otherwise the result would be empty.
    std::string word() {
        Open& o = open_.back();
        const size_t from = o.at;
        while (o.at < o.text.size()) {
            const char c = o.text[o.at];
            if (c == '\n' || blank(c) || special(c)) break;
            ++o.at;
        }
        return o.text.substr(from, o.at - from);
    }

    Token scan() {
        for (;;) {
            if (!skip()) {
                // The first file is never popped: here() needs a file on the stack, and the end
                // token can then be produced again and again. A sourced file that ends is popped,
                // and reading goes on just after its directive in the file that named it.
                if (open_.size() == 1) return Token{Tok::end, "", here()};
                open_.pop_back();
                continue;
            }
            Open& o = open_.back();
            const Place place = here();
            const char c = o.text[o.at];
            Tok kind = Tok::word;
            switch (c) {
            case '{':
                kind = Tok::lbrace;
                break;
            case '}':
                kind = Tok::rbrace;
                break;
            case '[':
                kind = Tok::lbrack;
                break;
            case ']':
                kind = Tok::rbrack;
                break;
            case ',':
                kind = Tok::comma;
                break;
            case '=':
                kind = Tok::equal;
                break;
            // These characters end a word but have no use in the grammar here, so they are refused
            // wherever a token starts.
            case ';':
            case ':':
            case '?':
                fail(place, std::string("unexpected '") + c + "'");
            default:
                break;
            }
            if (kind != Tok::word) {
                ++o.at;
                return Token{kind, std::string(1, c), place};
            }
            std::string w = word();
            if (w == "..") return Token{Tok::dotdot, w, place};
            // The word source is a directive wherever it turns up, even inside a block or a list,
            // so it cannot serve as a name or a value.
            if (w != "source") return Token{Tok::word, std::move(w), place};
            // This may push onto open_ and move its elements, which leaves o dangling; the loop
            // takes the top file afresh.
            source(place);
        }
    }

    // `source FILE`: FILE's text is read in place of the directive.
    void source(const Place& place) {
        // skip() is asked first because the character is read only if there is one. It crosses
        // line ends, so the file name may stand on a later line, but not beyond the end of the
        // file.
        if (!skip() || special(open_.back().text[open_.back().at]))
            fail(place, "expected a file name after source");
        const std::string named = word();
        const std::filesystem::path including(doc_.files[open_.back().file]);
        std::filesystem::path p(named);
        // A relative name is looked up from the folder of the file holding the directive, not from
        // the working folder: in "a/b.parv", "c.parv" means "a/c.parv".
        if (p.is_relative()) p = including.parent_path() / p;
        const std::string path = p.generic_string();
        const std::string normal = p.lexically_normal().generic_string();
        // Only files still open are compared, so sourcing the same file twice in a row is allowed
        // while sourcing it from within itself is not. The normal form makes "a/../b" and "b"
        // equal; it works on the text alone and does not follow links.
        for (const Open& o : open_)
            if (o.normal == normal)
                fail(place, "source " + model::quoted(named) +
                                ": a cycle, the file is already being read");
        if (open_.size() >= max_source_depth)
            fail(place, "source " + model::quoted(named) + ": sources nested more than " +
                            std::to_string(max_source_depth) + " deep");
        // The reader is told the smaller of the limit for one file and what is left of the total.
        const size_t room = std::min(max_file_bytes, max_total_bytes - total_);
        std::string text, why;
        if (!files_(path, room, text, why))
            fail(place, "source " + model::quoted(named) + ": " + why);
        // Tested again because the reader is the caller's function and may ignore its limit. A
        // total beyond max_total_bytes would make the subtraction above wrap at the next source.
        if (text.size() > room)
            fail(place, "source " + model::quoted(named) + ": the files read pass " +
                            std::to_string(max_total_bytes) + " bytes together");
        total_ += text.size();
        push(std::move(text), path);
    }

    Document& doc_;
    const FileReader& files_;
    std::vector<Open> open_;
    std::deque<Token> ahead_;
    size_t total_ = 0;
};

bool digits(std::string_view s, bool hex) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') ||
              (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))))
            return false;
    return true;
}

// libparam's number forms: -?[0-9]+, -?0x[0-9a-fA-F]+, -?[0-9]+\.[0-9]+(e[+-][0-9]+)?.
enum class Form { word, decimal_whole, hex_whole, decimal };

// Whatever fails a number form is a word, not an error: "1e5" has no point, "12." has no digits
// after it, and "1.5e3" has no sign in its exponent, so all three are words, while "1.5e+3" is a
// decimal. The hexadecimal test comes first and needs a digit after "0x".
Form form_of(std::string_view w) {
    std::string_view s = w;
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && digits(s.substr(2), true))
        return Form::hex_whole;
    if (digits(s, false)) return Form::decimal_whole;
    const size_t point = s.find('.');
    if (point == std::string_view::npos || !digits(s.substr(0, point), false)) return Form::word;
    std::string_view rest = s.substr(point + 1);
    const size_t e = rest.find('e');
    if (!digits(rest.substr(0, e), false)) return Form::word;
    if (e == std::string_view::npos) return Form::decimal;
    rest = rest.substr(e + 1);
    if (rest.size() < 2 || (rest[0] != '+' && rest[0] != '-') || !digits(rest.substr(1), false))
        return Form::word;
    return Form::decimal;
}

class Parser {
  public:
    Parser(Document& doc, Lexer& lex) : doc_(doc), lex_(lex) {}

    // Looks at the next token without taking it, since definition and instance each take their own
    // first word; only the word topology is taken here, because nested devices come without it.
    void file() {
        for (;;) {
            const Token& t = lex_.peek();
            if (t.kind == Tok::end) return;
            if (t.kind == Tok::word && t.text == "instantiate") {
                instance();
            } else if (t.kind == Tok::word && t.text == "topology") {
                lex_.next();
                doc_.topologies.push_back(topology());
            } else if (t.kind == Tok::word) {
                // The block is read to its end before its name is looked up, so a second
                // definition must still be well formed even though it is dropped.
                Block b = definition();
                if (doc_.by_name.count(b.name))
                    doc_.warnings.push_back(doc_.where(b.place) + ": block " +
                                            model::quoted(b.name) +
                                            " defined again; the first definition is kept");
                else {
                    // The index is taken before the block is added, so it is the block's own.
                    // Indices stay right when the vector grows, where pointers would not.
                    doc_.by_name.emplace(b.name, doc_.blocks.size());
                    doc_.blocks.push_back(std::move(b));
                }
            } else {
                lex_.fail(t.place, "expected a block definition (TYPE NAME { ... }), "
                                   "instantiate or topology, found " +
                                       shown(t));
            }
        }
    }

  private:
    // Takes the token whether or not it fits; a wrong one ends the reading.
    Token expect(Tok kind, const std::string& what) {
        Token t = lex_.next();
        if (t.kind != kind) lex_.fail(t.place, "expected " + what + ", found " + shown(t));
        return t;
    }

    void count_value(const Place& place, size_t n = 1) {
        values_ += n;
        if (values_ > max_values)
            lex_.fail(place, "more than " + std::to_string(max_values) + " values in the files");
    }

    // A value copied (one value given several names, a block's parameters taken by the
    // block typed by it) counts again, its lists' items with it: blocks are shared, not
    // copied. So no file can make the tree grow past the bound by copies of a long list.
    static size_t copied(const Value& v) {
        // A list of three words counts 4: itself and its items. A block counts 1 whatever it
        // holds.
        size_t n = 1;
        for (const Value& item : v.items)
            n += copied(item);
        return n;
    }

    struct Nest {
        // Guards every recursion of the parser, so deep input meets an error before it can use up
        // the stack. If the limit throws here the destructor does not run and depth_ stays raised,
        // which does not matter because the whole reading ends.
        Nest(Parser& p, const Place& place) : p_(p) {
            if (++p_.depth_ > max_nesting)
                p_.lex_.fail(place, "blocks and lists nested more than " +
                                        std::to_string(max_nesting) + " deep");
        }
        ~Nest() { --p_.depth_; }
        Parser& p_;
    };

    // TYPE NAME { PARAMS }, the type and name words already checked to come.
    Block definition() {
        Token type = lex_.next();
        Token name =
            expect(Tok::word, "the block's name after its type " + model::quoted(type.text));
        Block b;
        b.type = type.text;
        b.name = name.text;
        b.place = type.place;
        expect(Tok::lbrace, "'{' after the block's name " + model::quoted(name.text));
        params(b);
        count_value(b.place);
        // A type naming a block defined before: its parameters, the new block's first.
        if (const auto parent = doc_.by_name.find(b.type); parent != doc_.by_name.end()) {
            // The parent's type was itself resolved when it was read, so a chain ends at its first
            // type. After "disk A { x = 1, y = 2 }", "A B { y = 3 }" gives B the type disk with y
            // = 3, then x = 1. Only blocks already finished can be found, so no block can inherit
            // from itself. The reference holds because nothing is added to doc_.blocks meanwhile.
            const Block& from = doc_.blocks[parent->second];
            b.type = from.type;
            // Copies of the names: the block's parameters move as the parent's are added.
            std::unordered_set<std::string> own;
            for (const Param& p : b.params)
                own.insert(p.name);
            for (const Param& p : from.params)
                if (!own.count(p.name)) {
                    // Counted before the copy is made, so the limit is met before the memory is
                    // used.
                    count_value(b.place, copied(p.value));
                    b.params.push_back(p);
                }
        }
        return b;
    }

    // After '{': parameters up to and with the closing '}'.
    void params(Block& b) {
        Nest nest(*this, b.place);
        // Each name's line, so that a name given twice is found at once in a long block.
        std::unordered_map<std::string, uint32_t> lines;
        // An empty block is accepted only here. After a comma the loop wants another parameter, so
        // a comma just before '}' is an error.
        if (lex_.peek().kind == Tok::rbrace) {
            lex_.next();
            return;
        }
        for (;;) {
            std::vector<std::pair<std::string, Place>> names;
            const Token& first = lex_.peek();
            if (first.kind == Tok::lbrack) {
                // The form "[a, b] = 5" gives one value to several names. Numbers are allowed
                // among them, as v.text keeps what was written.
                const Value list = value();
                for (const Value& v : list.items) {
                    if (v.kind != Value::Kind::word && !v.is_number())
                        lex_.fail(v.place,
                                  "expected the names of parameters in the list before '='");
                    names.emplace_back(v.text, v.place);
                }
            } else if (first.kind == Tok::word) {
                const Place place = first.place;
                std::string name;
                // A name may have several words; they are joined by one blank, whatever blanks,
                // line ends or comments stood between them. The length is tested after each word,
                // so a missing '=' cannot gather words without end.
                while (lex_.peek().kind == Tok::word) {
                    if (!name.empty()) name += ' ';
                    name += lex_.next().text;
                    if (name.size() > max_line_chars)
                        lex_.fail(place, "a parameter's name longer than " +
                                             std::to_string(max_line_chars) + " characters");
                }
                names.emplace_back(std::move(name), place);
                const Token& t = lex_.peek();
                if (t.kind != Tok::equal)
                    lex_.fail(t.place, "expected '=' after the parameter name " +
                                           model::quoted(names.back().first) + ", found " +
                                           shown(t));
            } else {
                lex_.fail(first.place, std::string("expected a parameter name") +
                                           (b.params.empty() && names.empty() ? " or '}'" : "") +
                                           " in block " +
                                           model::quoted(b.name.empty() ? b.type : b.name) +
                                           ", found " + shown(first));
            }
            expect(Tok::equal, "'=' after the parameter names");
            const Value v = value();
            // Copied now because the loop below moves the names away, and the error after it still
            // needs one.
            const std::string last = names.back().first;
            // value() has counted the value once, so only the further copies are added: three
            // names for a list of two words add 2 × 3 = 6.
            if (names.size() > 1) count_value(names.front().second, (names.size() - 1) * copied(v));
            for (auto& [name, place] : names) {
                if (const auto seen = lines.find(name); seen != lines.end())
                    lex_.fail(place, "parameter " + model::quoted(name) + " given twice in block " +
                                         model::quoted(b.name.empty() ? b.type : b.name) +
                                         " (line " + std::to_string(seen->second) + ")");
                // Must come before the next line, which moves name out and leaves nothing reliable
                // to record.
                lines.emplace(name, place.line);
                b.params.push_back(Param{std::move(name), v, place});
            }
            const Token t = lex_.next();
            if (t.kind == Tok::rbrace) return;
            if (t.kind != Tok::comma)
                lex_.fail(t.place, "expected ',' or '}' after the value of " + model::quoted(last) +
                                       ", found " + shown(t));
        }
    }

    // The tokens after the first word decide what it begins: TYPE { is an unnamed block, TYPE NAME
    // { a named one, TYPE NAME [ a topology. Anything else is that word alone, and a stray word
    // after it is left for the caller, which then misses its comma or closing sign.
    Value value() {
        const Token& t = lex_.peek();
        if (t.kind == Tok::lbrack) return list();
        if (t.kind != Tok::word) lex_.fail(t.place, "expected a value, found " + shown(t));
        Value v;
        v.place = t.place;
        count_value(v.place);
        const Token& second = lex_.peek(1);
        if (second.kind == Tok::lbrace) {
            // An unnamed block keeps its type as written: only definition() looks the type up
            // among the earlier blocks and takes over their parameters.
            auto b = std::make_shared<Block>();
            b->type = lex_.next().text;
            b->place = v.place;
            lex_.next();
            params(*b);
            v.kind = Value::Kind::block;
            v.block = std::move(b);
            return v;
        }
        if (second.kind == Tok::word) {
            const Tok third = lex_.peek(2).kind;
            if (third == Tok::lbrace) {
                v.kind = Value::Kind::block;
                // A block defined inside a value is not entered in by_name, so later blocks cannot
                // use it as their type.
                v.block = std::make_shared<Block>(definition());
                return v;
            }
            if (third == Tok::lbrack) {
                v.kind = Value::Kind::topology;
                v.topology = std::make_shared<Topology>(topology());
                return v;
            }
        }
        Token w = lex_.next();
        v.text = std::move(w.text);
        switch (form_of(v.text)) {
        case Form::word:
            v.kind = Value::Kind::word;
            break;
        case Form::decimal_whole:
        case Form::hex_whole: {
            v.kind = Value::Kind::whole;
            const bool hex = form_of(v.text) == Form::hex_whole;
            const bool negative = v.text.front() == '-';
            // Steps over the sign and "0x", which from_chars does not accept for an unsigned
            // number: "-0x10" is read from "10" in base 16 and becomes -16.
            const char* from = v.text.data() + (negative ? 1 : 0) + (hex ? 2 : 0);
            uint64_t magnitude = 0;
            const auto r =
                std::from_chars(from, v.text.data() + v.text.size(), magnitude, hex ? 16 : 10);
            // The negative side reaches one further, so that -9223372036854775808 is accepted. Its
            // magnitude, 2^63, does not fit in int64_t, which is why the sign is applied by an
            // unsigned subtraction before the cast.
            const uint64_t most = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
            if (r.ec != std::errc() || magnitude > most)
                lex_.fail(v.place,
                          "the whole number " + model::quoted(v.text) + " is out of range");
            v.whole =
                negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
            // Also set for whole numbers, so a reader that wants a double need not ask which form
            // was written. Beyond 2^53 it is rounded, while whole stays exact.
            v.number = static_cast<double>(v.whole);
            break;
        }
        case Form::decimal: {
            v.kind = Value::Kind::decimal;
            const bool negative = v.text.front() == '-';
            bool beyond = false;
            // Reads the magnitude without its sign, which is put back afterwards.
            const bool read = text::nearest_double(
                std::string_view(v.text).substr(negative ? 1 : 0), v.number, beyond);
            if (negative) v.number = -v.number;
            if (!read || beyond || !std::isfinite(v.number))
                lex_.fail(v.place, "the number " + model::quoted(v.text) + " is out of range");
            break;
        }
        }
        return v;
    }

    // "disk2 .. disk5": the words of a name and the numbers from the first to the last.
    void range(Value& list, Token first) {
        lex_.next(); // ".."
        const Token last = expect(Tok::word, "the range's last name after '..'");
        // Cuts the digits off the end: "disk10" gives "disk" and 10, and "10" alone has an empty
        // stem. At most nine digits are taken, so the loop below cannot wrap its counter.
        const auto split = [](const std::string& w, std::string& stem, uint64_t& n) {
            size_t i = w.size();
            while (i > 0 && w[i - 1] >= '0' && w[i - 1] <= '9')
                --i;
            stem = w.substr(0, i);
            return i < w.size() && w.size() - i <= 9 && parse_whole(w.substr(i), n) == Parsed::ok;
        };
        std::string stem1, stem2;
        uint64_t from = 0, to = 0;
        const bool split1 = split(first.text, stem1, from), split2 = split(last.text, stem2, to);
        const std::string found =
            ", found " + model::quoted(first.text) + " .. " + model::quoted(last.text);
        if (split1 && split2 && stem1 == stem2 && to < from)
            lex_.fail(first.place, "a range of names runs upwards (disk2 .. disk5)" + found);
        if (!split1 || !split2 || stem1 != stem2) {
            // A last number of ten digits or more would name more than a list holds.
            const auto numbered = [](const std::string& w) {
                return !w.empty() && w.back() >= '0' && w.back() <= '9';
            };
            const bool long_number = stem1 == stem2 && numbered(first.text) && numbered(last.text);
            lex_.fail(first.place,
                      std::string(long_number
                                      ? "a range of names ends in numbers of at most 9 digits"
                                      : "expected a range of names that differ in their last "
                                        "number") +
                          " (disk2 .. disk5)" + found);
        }
        // Both ends are included, so disk2 .. disk5 gives four names and disk2 .. disk2 gives one.
        // The limit is tested on every turn, so a huge range stops at the longest list allowed.
        // Each name carries the place of the range's first word.
        for (uint64_t n = from; n <= to; ++n) {
            if (list.items.size() >= max_list_items)
                lex_.fail(first.place,
                          "a list longer than " + std::to_string(max_list_items) + " values");
            Value v;
            v.place = first.place;
            count_value(v.place);
            v.text = stem1 + std::to_string(n);
            list.items.push_back(std::move(v));
        }
    }

    Value list() {
        Value l;
        l.kind = Value::Kind::list;
        // Takes the '[' without looking at it, so a caller must have seen it already, as value()
        // and instance() do.
        l.place = lex_.next().place;
        count_value(l.place);
        Nest nest(*this, l.place);
        if (lex_.peek().kind == Tok::rbrack) {
            lex_.next();
            return l;
        }
        for (;;) {
            // A range has to be noticed before value() is called, because value() would take the
            // first word alone and leave the ".." to be refused as a missing comma.
            if (lex_.peek().kind == Tok::word && lex_.peek(1).kind == Tok::dotdot) {
                range(l, lex_.next());
            } else {
                if (l.items.size() >= max_list_items)
                    lex_.fail(l.place,
                              "a list longer than " + std::to_string(max_list_items) + " values");
                l.items.push_back(value());
            }
            const Token t = lex_.next();
            if (t.kind == Tok::rbrack) return l;
            if (t.kind != Tok::comma)
                lex_.fail(t.place, "expected ',' or ']' in the list begun on line " +
                                       std::to_string(l.place.line) + ", found " + shown(t));
        }
    }

    // TYPE NAME [ CHILDREN ], after the word topology when at the top. The children may be
    // set apart by commas or by blanks alone, as the manual's example writes them.
    Topology topology() {
        Topology t;
        const Token type = expect(Tok::word, "a device type (disksim_iodriver, disksim_bus, ...)");
        t.type = type.text;
        t.place = type.place;
        t.name = expect(Tok::word, "the device's name after " + model::quoted(type.text)).text;
        const Token open = expect(Tok::lbrack, "'[' after the device " + model::quoted(t.name));
        count_value(t.place);
        Nest nest(*this, open.place);
        for (;;) {
            const Token& next = lex_.peek();
            if (next.kind == Tok::rbrack) {
                lex_.next();
                return t;
            }
            // Commas are skipped once a child has been read, however many there are; one straight
            // after '[' is an error.
            if (next.kind == Tok::comma && !t.children.empty()) {
                lex_.next();
                continue;
            }
            if (next.kind != Tok::word)
                lex_.fail(next.place, "expected a device (TYPE NAME [ ... ]) or ']' under " +
                                          model::quoted(t.name) + ", found " + shown(next));
            t.children.push_back(topology());
        }
    }

    void instance() {
        const Token keyword = lex_.next();
        // Tested here because list() takes its first token unseen.
        if (lex_.peek().kind != Tok::lbrack)
            lex_.fail(lex_.peek().place,
                      "expected '[' and the names of instances after instantiate, found " +
                          shown(lex_.peek()));
        Instance i;
        i.place = keyword.place;
        // The loop's reference to the member keeps the whole temporary list alive until the loop
        // ends. A function that returned a reference into the list would not do so.
        for (const Value& v : list().items) {
            if (v.kind != Value::Kind::word && !v.is_number())
                lex_.fail(v.place, "expected the names of instances in the list");
            i.names.push_back(v.text);
        }
        const Token as = lex_.next();
        if (as.kind != Tok::word || as.text != "as")
            lex_.fail(as.place, "expected 'as' after the instances' names, found " + shown(as));
        // Only the name is recorded: no block is looked up, so a name that matches none passes
        // here and is left to whoever uses the document.
        i.source_block = expect(Tok::word, "the name of a block after 'as'").text;
        doc_.instances.push_back(std::move(i));
    }

    Document& doc_;
    Lexer& lex_;
    unsigned depth_ = 0;
    // Runs over the whole reading, sourced files included, and is never lowered.
    size_t values_ = 0;
};

} // namespace

// The pointer is into params and is lost when the vector changes.
const Param* Block::find(std::string_view param) const {
    for (const Param& p : params)
        if (p.name == param) return &p;
    return nullptr;
}

std::string Document::where(const Place& place) const {
    // A place whose file is not in the list shows "?" instead of reading past its end.
    const std::string file = place.file < files.size() ? files[place.file] : std::string("?");
    return file + ":" + std::to_string(place.line);
}

const Block* Document::find_block(std::string_view name) const {
    // Goes through the index when there is one, so of two blocks with the same name it finds the
    // one that was kept.
    if (const auto it = by_name.find(std::string(name)); it != by_name.end())
        return &blocks[it->second];
    for (const Block& b : blocks) // a Document made otherwise than by the parser
        if (by_name.empty() && b.name == name) return &b;
    return nullptr;
}

FileReader files_on_disk() {
    return [](const std::string& path, size_t limit, std::string& text, std::string& why) {
        std::error_code error;
        // Opening a folder as a stream succeeds on some systems and fails only at the read, so it
        // is told apart first. The error_code form does not throw when the path cannot be
        // examined; the opening below then gives the reason.
        if (std::filesystem::is_directory(path, error)) {
            why = "is a folder";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "cannot be opened";
            return false;
        }
        text.clear();
        char buffer[1 << 16];
        while (in) {
            in.read(buffer, sizeof buffer);
            // The last read usually comes up short and sets the fail state, yet its bytes count:
            // gcount says how many arrived, and the loop ends at its next test.
            text.append(buffer, static_cast<size_t>(in.gcount()));
            // Tested after each piece, so a file of any size costs at most the limit and one
            // buffer more.
            if (text.size() > limit) {
                why = "is larger than " + std::to_string(limit) + " bytes";
                return false;
            }
        }
        // The end of the file also leaves the stream failed, so only bad() tells a read error from
        // an ordinary end.
        if (in.bad()) {
            why = "cannot be read";
            return false;
        }
        return true;
    };
}

// name is not opened: it stands in the messages and gives the folder for relative sources. The
// document is returned only if the whole text was read; BadInput passes through to the caller.
Document parse_params(std::string_view text, const std::string& name, const FileReader& files) {
    Document doc;
    Lexer lex(doc, files);
    lex.start(std::string(text), name);
    Parser(doc, lex).file();
    return doc;
}

Document read_params(const std::string& path, const FileReader& files) {
    std::string text, why;
    // The limit is only a request to the reader; start() measures the text again.
    if (!files(path, max_file_bytes, text, why)) throw BadInput(path + ": " + why);
    return parse_params(text, path, files);
}

} // namespace model::disksim
