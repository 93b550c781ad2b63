/*
 * Evaluates one template expression in a single pass: a recursive-descent parser computes values
 * while it reads, so there is no syntax tree. Control descends from the loosest operator, the
 * conditional, through logic, comparison, sums and products to unary signs and single values, and
 * results return upward as Json. The parsing methods share one cursor into the text, which moves
 * forward past each token they accept. Faults in the expression are thrown from any depth and
 * turned into the error text of the result at the entry point.
 */
#include "expression.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kerbside::builder {
namespace {

// Separates faults of the expression from other exceptions: evaluate catches this type alone, so
// anything else thrown below it reaches the caller.
struct ExpressionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Doubles hold every whole number up to 2^53 exactly; beyond that a "whole" number
// is not one we can write as an integer.
constexpr double kExactLimit = 9007199254740992.0;

// The range test comes last but matters most to callers: it makes the cast to a 64-bit integer
// that follows a true answer well defined.
bool isWhole(double d) {
    return std::isfinite(d) && d == std::floor(d) && std::abs(d) <= kExactLimit;
}

// Arithmetic results and number literals pass through here, so 6 / 2 is stored as the integer 3
// and 7 / 2 as 3.5. Infinity and NaN are refused because JSON has no way to write them.
Json numberJson(double d) {
    if (!std::isfinite(d)) throw ExpressionError("the result is not a finite number");
    if (isWhole(d)) return static_cast<std::int64_t>(d);
    return d;
}

std::string describe(const Json& v) {
    if (v.is_string()) return "text '" + v.get<std::string>() + "'";
    return v.type_name() + std::string(" ") + v.dump();
}

class Parser {
  public:
    // Both arguments are kept as a view and a reference, so they must outlive the parser; evaluate
    // uses it as a temporary within one statement.
    Parser(std::string_view text, const VariableLookup& lookup) : text_(text), lookup_(lookup) {}

    Json parse() {
        Json v = conditional();
        skipBlanks();
        // A complete expression may still leave text behind: "1 2" yields 1 and then stops at
        // column 3 with "unexpected '2'".
        if (pos_ != text_.size()) fail("unexpected '" + std::string(text_.substr(pos_, 1)) + "'");
        return v;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw ExpressionError(what + " at column " + std::to_string(pos_ + 1));
    }
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    // Matches a bare prefix with no look at what follows, so callers must try a longer operator
    // before a shorter one that begins it. Blanks stay skipped even when the token does not match,
    // and the cursor never passes the end of the text, which keeps substr from throwing.
    bool take(std::string_view token) {
        skipBlanks();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    static double number(const Json& v, const char* op) {
        if (!v.is_number())
            throw ExpressionError(std::string("'") + op + "' needs numbers, found " + describe(v));
        return v.get<double>();
    }
    // Numbers count as true unless zero; text, null, lists and objects are errors instead of
    // having a truth value.
    static bool truth(const Json& v) {
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_number()) return v.get<double>() != 0;
        throw ExpressionError("expected true or false, found " + describe(v));
    }

    // Both branches are parsed and thereby evaluated before the test picks one, so an unknown
    // variable or a division by zero in the branch not chosen still fails the expression. The last
    // branch recurses, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
    Json conditional() {
        Json test = logicalOr();
        if (!take("?")) return test;
        Json yes = conditional();
        if (!take(":")) fail("expected ':' of a ? b : c");
        Json no = conditional();
        return truth(test) ? yes : no;
    }
    Json logicalOr() {
        Json v = logicalAnd();
        while (take("||")) {
            // The right side has to be parsed to move the cursor past it, so its errors surface
            // even when the left side is already true. Only the check that it has a truth value is
            // skipped then.
            Json rhs = logicalAnd();
            v = truth(v) || truth(rhs);
        }
        return v;
    }
    Json logicalAnd() {
        Json v = comparison();
        while (take("&&")) {
            Json rhs = comparison();
            v = truth(v) && truth(rhs);
        }
        return v;
    }
    Json comparison() {
        Json v = additive();
        // Two-character operators come before "<" and ">", or "<=" would be read as "<" followed
        // by a stray "=". One comparison at most is taken: in 1 < 2 < 3 the second "<" is left
        // over and reported as unexpected.
        for (const char* op : {"==", "!=", "<=", ">=", "<", ">"}) {
            if (!take(op)) continue;
            Json rhs = additive();
            const std::string o = op;
            // Equality works on values of any kind, while the ordering operators below insist on
            // numbers.
            if (o == "==") return v == rhs;
            if (o == "!=") return v != rhs;
            const double a = number(v, op), b = number(rhs, op);
            if (o == "<=") return a <= b;
            if (o == ">=") return a >= b;
            if (o == "<") return a < b;
            return a > b;
        }
        return v;
    }
    Json additive() {
        Json v = multiplicative();
        for (;;) {
            if (take("+")) {
                Json rhs = multiplicative();
                // Operands join from the left, so text takes over only from where it appears: 1 +
                // 2 + 'a' gives "3a", but 'a' + 1 + 2 gives "a12".
                if (v.is_string() || rhs.is_string())
                    v = textOf(v) + textOf(rhs);
                else
                    v = numberJson(number(v, "+") + number(rhs, "+"));
            } else if (take("-")) {
                Json rhs = multiplicative();
                v = numberJson(number(v, "-") - number(rhs, "-"));
            } else {
                return v;
            }
        }
    }
    Json multiplicative() {
        Json v = unary();
        for (;;) {
            // Must be tried before "/", which would otherwise take the first slash and leave the
            // second to fail as an operand.
            if (take("//")) {
                const double a = number(v, "//"), b = number(unary(), "//");
                if (b == 0) throw ExpressionError("division by zero");
                // Rounds toward minus infinity, not toward zero: -7 // 2 is -4.
                v = numberJson(std::floor(a / b));
            } else if (take("*")) {
                v = numberJson(number(v, "*") * number(unary(), "*"));
            } else if (take("/")) {
                const double a = number(v, "/"), b = number(unary(), "/");
                if (b == 0) throw ExpressionError("division by zero");
                v = numberJson(a / b);
            } else if (take("%")) {
                const double a = number(v, "%"), b = number(unary(), "%");
                if (!isWhole(a) || !isWhole(b)) throw ExpressionError("'%' needs whole numbers");
                if (b == 0) throw ExpressionError("division by zero");
                // Pairs with the floored division above, so the result takes the sign of the
                // divisor: -1 % 4 is -1 - 4 * floor(-0.25) = 3. This suits wrapping an index
                // around a list.
                v = numberJson(a - b * std::floor(a / b));
            } else {
                return v;
            }
        }
    }
    Json unary() {
        // Recursing into unary lets signs stack, as in --2 or !!x, and binds them tighter than any
        // binary operator: !a == b compares !a with b.
        if (take("-")) return numberJson(-number(unary(), "-"));
        if (take("!")) return !truth(unary());
        return postfix(primary());
    }
    // The pointer may refer to a temporary from primary, which lives until the caller's full
    // expression ends; chain returns a copy before that.
    Json postfix(const Json& v) { return chain(&v); }
    static bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    std::string name() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (isNameStart(text_[pos_]) || std::isdigit(static_cast<unsigned char>(text_[pos_]))))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    // `.member` and `[index]` read in place; only what they end on is copied.
    Json chain(const Json* v) {
        for (;;) {
            skipBlanks();
            if (take("[")) {
                // An index is a full expression and may look up other variables, so the pointer
                // held in v must remain valid across further lookups.
                Json index = conditional();
                if (!take("]")) fail("expected ']'");
                if (!v->is_array()) fail("[...] needs an array, found " + describe(*v));
                const double i = number(index, "[]");
                // Checked as a double before the cast, so 1.5, -1 and an index equal to the size
                // are all refused.
                if (!isWhole(i) || i < 0 || i >= static_cast<double>(v->size()))
                    fail("index " + textOf(index) + " is outside the array of " + std::to_string(v->size()));
                v = &(*v)[static_cast<std::size_t>(i)];
            } else if (pos_ < text_.size() && text_[pos_] == '.' && pos_ + 1 < text_.size() &&
                       isNameStart(text_[pos_ + 1])) {
                ++pos_;
                const std::string member = name();
                if (!v->is_object() || !v->contains(member))
                    fail("no member '" + member + "' in " + describe(*v));
                v = &v->at(member);
            } else {
                return *v;
            }
        }
    }
    Json primary() {
        skipBlanks();
        if (pos_ >= text_.size()) fail("the expression ends too early");
        const char c = text_[pos_];
        if (take("(")) {
            Json v = conditional();
            if (!take(")")) fail("expected ')'");
            return v;
        }
        if (take("[")) {
            Json list = Json::array();
            if (take("]")) return list;
            do {
                list.push_back(conditional());
            } while (take(","));
            if (!take("]")) fail("expected ']' or ','");
            return list;
        }
        if (c == '\'') {
            // There are no escapes: the next single quote ends the text, so quoted text cannot
            // contain one.
            const std::size_t end = text_.find('\'', pos_ + 1);
            if (end == std::string_view::npos) fail("unclosed quote");
            std::string s(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return s;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            double d = 0;
            const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), d);
            if (ec != std::errc()) fail("bad number");
            pos_ = static_cast<std::size_t>(end - text_.data());
            return numberJson(d);
        }
        if (isNameStart(c)) {
            const std::string n = name();
            // These words are tested before the lookup, so a variable with one of these names
            // cannot be reached; after a dot they are ordinary member names.
            if (n == "true") return true;
            if (n == "false") return false;
            if (n == "null") return nullptr;
            const Json* v = lookup_(n);
            if (!v) fail("unknown variable '" + n + "'");
            // The path is followed here on the variable itself, so a long list is not copied just
            // to read one entry. The postfix call in unary then finds nothing left to follow.
            return chain(v);
        }
        fail("unexpected '" + std::string(1, c) + "'");
    }

    std::string_view text_;
    const VariableLookup& lookup_;
    std::size_t pos_ = 0;
};

}  // namespace

ExpressionResult evaluate(std::string_view expression, const VariableLookup& lookup) {
    try {
        return {Parser(expression, lookup).parse(), {}};
    } catch (const ExpressionError& e) {
        return {nullptr, "in ${" + std::string(expression) + "}: " + e.what()};
    }
}

std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A float that holds a whole number, such as 3.0 read from a content file, prints as "3"
        // and not "3.0".
        if (isWhole(d)) return std::to_string(static_cast<std::int64_t>(d));
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        if (ec == std::errc()) return std::string(buffer, end);
    }
    return value.dump();
}

}  // namespace kerbside::builder
