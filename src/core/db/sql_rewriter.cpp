/*
 * Rewrites SQL from the old dialect into SQLite's by cutting the text into tokens whose texts,
 * joined in order, give back the input exactly, then editing that token list. RewriteDialect
 * tokenizes once and rewrites & chains one at a time; each chain rewrite rejoins the text and
 * tokenizes it again. It then moves each select top N to a trailing limit N, and last walks the
 * tokens to write the output, swapping single words and #...# dates on the way. Neighbour searches
 * skip spaces and comments, and brackets are matched only as Punct tokens, so brackets inside
 * quotes never count. The first form that cannot be rewritten exactly stops everything with an
 * error text.
 */
#include "core/db/sql_rewriter.h"

#include <vector>

#include "core/base/dates.h"

namespace vilmara {
namespace {

// String is text in single quotes; Quoted covers names in double quotes, backquotes or [ ]. Punct
// is any other single character, plus the few two-character operators that Tokenize joins.
enum class Kind { Space, Comment, String, Quoted, Word, Number, DateLiteral, Punct };

// text is the exact slice of the input, so Join over every token rebuilds the input unchanged; the
// & rewrite relies on this to put the text back together around its replacement.
struct Token {
  Kind kind;
  QString text;
};

// Because @ may start a word and $ may continue one, @x and a$b each stay a single Word token.
bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@'); }

std::vector<Token> Tokenize(const QString& sql, QString* error) {
  std::vector<Token> tokens;
  int i = 0;
  const int n = static_cast<int>(sql.size());
  while (i < n) {
    const QChar c = sql[i];
    int j = i + 1;
    // Punct is the default, and j is already i + 1, so a character that no branch claims becomes a
    // one-character Punct token.
    Kind kind = Kind::Punct;
    if (c.isSpace()) {
      while (j < n && sql[j].isSpace()) ++j;
      kind = Kind::Space;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      while (j < n && sql[j] != QLatin1Char('\n')) ++j;
      // The comment stops before the newline, which then starts the next Space token.
      kind = Kind::Comment;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
      j = end < 0 ? n : end + 2;
      kind = Kind::Comment;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      // Only [ has a different closing character; ', " and ` each close on themselves.
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      while (true) {
        if (j >= n) {
          *error = QStringLiteral("A quote or bracket is not closed.");
          return {};
        }
        if (sql[j] == close) {
          // A closing ] has no doubled form and ends the name at once, so [a]]b] ends after [a].
          if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
            j += 2;  // a doubled quote inside the text
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      // Only single quotes give a String; the other forms are names, which IsName accepts as
      // operands.
      kind = c == QLatin1Char('\'') ? Kind::String : Kind::Quoted;
    } else if (c == QLatin1Char('#')) {
      const int end = sql.indexOf(QLatin1Char('#'), i + 1);
      if (end < 0) {
        *error = QStringLiteral("A date between # signs is not closed.");
        return {};
      }
      // The date runs to the next # with no check of what lies between; RewriteDialect reads its
      // contents later.
      j = end + 1;
      kind = Kind::DateLiteral;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('.'))) ++j;
      // Letters and dots are taken too, so 12.50 and 1e5 are each one Number token, but 1e-5
      // splits at the minus sign.
      kind = Kind::Number;
    } else if (IsWordStart(c)) {
      while (j < n && IsWordChar(sql[j])) ++j;
      kind = Kind::Word;
    } else if (c == QLatin1Char('|') && i + 1 < n && sql[i + 1] == QLatin1Char('|')) {
      // || is kept whole so that IsArithmetic can see it as one operator.
      j = i + 2;
    } else if ((c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) && i + 1 < n &&
               (sql[i + 1] == QLatin1Char('=') || sql[i + 1] == QLatin1Char('>'))) {
      // <, > or ! followed by = or > forms a two-character Punct, so <=, >=, <> and != each stay
      // whole.
      j = i + 2;
    }
    tokens.push_back({kind, sql.mid(i, j - i)});
    i = j;
  }
  return tokens;
}

// Spaces and comments are the only tokens that every neighbour search passes over.
bool Significant(const Token& t) { return t.kind != Kind::Space && t.kind != Kind::Comment; }
bool IsWord(const Token& t, const char* word) {
  return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool IsPunct(const Token& t, const char* p) { return t.kind == Kind::Punct && t.text == QLatin1String(p); }

// Returns the index of the next significant token after i, or -1 when none is left; PrevSig below
// is its mirror.
int NextSig(const std::vector<Token>& t, int i) {
  for (++i; i < static_cast<int>(t.size()); ++i)
    if (Significant(t[i])) return i;
  return -1;
}
int PrevSig(const std::vector<Token>& t, int i) {
  for (--i; i >= 0; --i)
    if (Significant(t[i])) return i;
  return -1;
}

// open must be the index of a ( token: depth becomes 1 there, and the ) that brings it back to 0
// is returned. For f((a)) the outer ( gives its final ). The answer is -1 when the text ends
// first.
int MatchForward(const std::vector<Token>& t, int open) {
  int depth = 0;
  for (int i = open; i < static_cast<int>(t.size()); ++i) {
    if (IsPunct(t[i], "(")) ++depth;
    else if (IsPunct(t[i], ")") && --depth == 0) return i;
  }
  return -1;
}
// The mirror of MatchForward: starts on a ) and walks back to the ( that balances it.
int MatchBackward(const std::vector<Token>& t, int close) {
  int depth = 0;
  for (int i = close; i >= 0; --i) {
    if (IsPunct(t[i], ")")) ++depth;
    else if (IsPunct(t[i], "(") && --depth == 0) return i;
  }
  return -1;
}

// A name is a bare word or a quoted name; a value also takes strings, numbers and # dates.
bool IsName(const Token& t) { return t.kind == Kind::Word || t.kind == Kind::Quoted; }
bool IsValue(const Token& t) {
  return IsName(t) || t.kind == Kind::String || t.kind == Kind::Number || t.kind == Kind::DateLiteral;
}
// The word mod and the punct operators in ops count as arithmetic. || counts too, so an & chain
// written next to a || concatenation is refused.
bool IsArithmetic(const Token& t) {
  if (t.kind == Kind::Word) return IsWord(t, "mod");
  if (t.kind != Kind::Punct) return false;
  static const QStringList ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                  QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("^"),
                                  QStringLiteral("\\"), QStringLiteral("||")};
  return ops.contains(t.text);
}

// The first token of the operand that ends at `end`, or -1.
int OperandStart(const std::vector<Token>& t, int end) {
  // A bracketed group is taken whole, together with a name right before it (a call). A single
  // value is taken alone. Then the start moves back over each name. pair, so for Contacts.con_city
  // the start is Contacts, and for upper(x) it is upper.
  int start = -1;
  if (IsPunct(t[end], ")")) {
    start = MatchBackward(t, end);
    if (start < 0) return -1;
    const int before = PrevSig(t, start);
    if (before >= 0 && IsName(t[before])) start = before;  // a function call
  } else if (IsValue(t[end])) {
    start = end;
  } else {
    return -1;
  }
  // table.column
  while (true) {
    const int dot = PrevSig(t, start);
    if (dot < 0 || !IsPunct(t[dot], ".")) break;
    const int name = PrevSig(t, dot);
    // A dot with no name before it leaves the operand unreadable; -1 makes the caller report the &
    // as not rewritable.
    if (name < 0 || !IsName(t[name])) return -1;
    start = name;
  }
  return start;
}

// The last token of the operand that starts at `start`, or -1.
int OperandEnd(const std::vector<Token>& t, int start) {
  // The forward mirror of OperandStart. A ( starts a bracketed group that ends at its match. A
  // value may be followed by .name steps and one call bracket, after which the operand ends. Any
  // other start token, or an unmatched bracket, gives -1.
  int end = -1;
  if (IsPunct(t[start], "(")) {
    end = MatchForward(t, start);
  } else if (IsValue(t[start])) {
    end = start;
    while (true) {
      const int next = NextSig(t, end);
      if (next < 0) break;
      if (IsPunct(t[next], ".")) {
        const int name = NextSig(t, next);
        if (name < 0 || !IsName(t[name])) return -1;
        end = name;
      } else if (IsPunct(t[next], "(") && IsName(t[end])) {
        end = MatchForward(t, next);
        break;
      } else {
        break;
      }
    }
  }
  return end;
}

// Both ends are inclusive. When from > to the result is empty, which is what the rewrite needs
// when the chain starts at the first token (Join(t, 0, -1)).
QString Join(const std::vector<Token>& t, int from, int to) {
  QString s;
  for (int i = from; i <= to; ++i) s += t[i].text;
  return s;
}

// Rewrites the first chain of "&" operands; answers false when there is none left.
bool RewriteOneAmpersandChain(std::vector<Token>& t, QString* error) {
  // Chains already handled contain no & any more, so the first & left belongs to the next chain.
  int amp = -1;
  for (int i = 0; i < static_cast<int>(t.size()); ++i)
    if (IsPunct(t[i], "&")) {
      amp = i;
      break;
    }
  if (amp < 0) return false;
  const QString problem =
      QStringLiteral("The & near \"%1\" cannot be rewritten exactly; put the values it joins in parentheses.");
  const int leftEnd = PrevSig(t, amp);
  const int start = leftEnd < 0 ? -1 : OperandStart(t, leftEnd);
  // The error shows up to three tokens on each side of the &. Returning true with *error set tells
  // the caller to stop, while false means only that no & is left.
  if (start < 0) {
    *error = problem.arg(Join(t, std::max(0, amp - 3), std::min<int>(static_cast<int>(t.size()) - 1, amp + 3)).trimmed());
    return true;
  }
  // An arithmetic operator right before the first operand would need a choice of which binds
  // first, so the chain is refused and the user is asked to add brackets.
  if (const int before = PrevSig(t, start); before >= 0 && IsArithmetic(t[before])) {
    *error = problem.arg(Join(t, before, amp).trimmed());
    return true;
  }
  // Each part is the text of one operand, including any spaces and comments inside it; they are
  // trimmed only when the replacement is built.
  QStringList parts = {Join(t, start, leftEnd)};
  int end = amp;
  int op = amp;
  // For name & ' ' & city, the left part is name, and the loop adds ' ' and then city, following
  // each & that comes right after an operand. It stops at the first token that is neither & nor
  // arithmetic, or at the end of the text.
  while (true) {
    const int rightStart = NextSig(t, op);
    const int rightEnd = rightStart < 0 ? -1 : OperandEnd(t, rightStart);
    if (rightEnd < 0) {
      *error = problem.arg(Join(t, op, std::min<int>(static_cast<int>(t.size()) - 1, op + 3)).trimmed());
      return true;
    }
    parts << Join(t, rightStart, rightEnd);
    end = rightEnd;
    const int next = NextSig(t, end);
    if (next >= 0 && IsPunct(t[next], "&")) {
      op = next;
      continue;
    }
    // Arithmetic right after the last operand is refused for the same reason as arithmetic before
    // the first.
    if (next >= 0 && IsArithmetic(t[next])) {
      *error = problem.arg(Join(t, start, next).trimmed());
      return true;
    }
    break;
  }
  // The example above becomes (ifnull(name,'')||ifnull(' ','')||ifnull(city,'')): each part may be
  // null, and null counts as empty text.
  QString replacement = QStringLiteral("(");
  for (int i = 0; i < parts.size(); ++i) {
    if (i) replacement += QStringLiteral("||");
    replacement += QStringLiteral("ifnull(") + parts[i].trimmed() + QStringLiteral(",'')");
  }
  replacement += QLatin1Char(')');
  // before and after are the untouched token texts on either side of the chain; with the exact
  // slices this leaves the rest of the statement as it was.
  QString before = Join(t, 0, start - 1);
  QString after = Join(t, end + 1, static_cast<int>(t.size()) - 1);
  QString err;
  // Tokenizing again gives fresh indices for the next pass. The replacement holds no &, so each
  // pass removes exactly one chain.
  t = Tokenize(before + replacement + after, &err);
  if (!err.isEmpty()) *error = err;
  return true;
}

// Returns false when this select has no top. It returns true when it moved top N to a limit, and
// also when it set *error instead.
bool RewriteTop(std::vector<Token>& t, int selectIndex, QString* error) {
  int topIndex = NextSig(t, selectIndex);
  // distinct or all may come between select and top.
  if (topIndex >= 0 && (IsWord(t[topIndex], "distinct") || IsWord(t[topIndex], "all")))
    topIndex = NextSig(t, topIndex);
  if (topIndex < 0 || !IsWord(t[topIndex], "top")) return false;
  const int count = NextSig(t, topIndex);
  // Only a literal Number can follow top; a parameter or an expression is refused.
  if (count < 0 || t[count].kind != Kind::Number) {
    *error = QStringLiteral("select top must be followed by a number of rows.");
    return true;
  }
  const int afterCount = NextSig(t, count);
  if (afterCount >= 0 && IsWord(t[afterCount], "percent")) {
    *error = QStringLiteral("select top ... percent cannot be rewritten exactly; use limit with a number of rows.");
    return true;
  }
  // The end of this select: the bracket that closes its level, or the end of the text.
  int depth = 0;
  // Without a closing bracket or ; the scope runs to the end of the text.
  int scopeEnd = static_cast<int>(t.size());
  for (int i = count + 1; i < static_cast<int>(t.size()); ++i) {
    if (IsPunct(t[i], "(")) ++depth;
    else if (IsPunct(t[i], ")")) {
      // A ) at depth 0 closes the bracket that holds this select as a subquery, so the limit goes
      // inside that bracket.
      if (depth == 0) {
        scopeEnd = i;
        break;
      }
      --depth;
    } else if (depth == 0 && (IsWord(t[i], "union") || IsWord(t[i], "intersect") || IsWord(t[i], "except"))) {
      *error = QStringLiteral("select top inside a union cannot be rewritten exactly; use limit.");
      return true;
    } else if (depth == 0 && IsWord(t[i], "limit")) {
      *error = QStringLiteral("A statement cannot have both top and limit.");
      return true;
    } else if (depth == 0 && IsPunct(t[i], ";")) {
      scopeEnd = i;
      break;
    }
  }
  // Insert before trailing spaces of the scope so that the text stays tidy.
  int insertAt = scopeEnd;
  while (insertAt > 0 && !Significant(t[insertAt - 1])) --insertAt;
  // For select top 5 name from T order by name, this token is inserted at the end and top 5 is
  // erased, giving select name from T order by name limit 5.
  const QString limit = QStringLiteral(" limit ") + t[count].text;
  // The insertion point lies at or after count + 1, so topIndex..removeEnd used by the erase below
  // still point at the same tokens.
  t.insert(t.begin() + insertAt, Token{Kind::Word, limit});
  // Remove "top N" and the space after it.
  int removeEnd = count;
  if (removeEnd + 1 < static_cast<int>(t.size()) && t[removeEnd + 1].kind == Kind::Space) ++removeEnd;
  // Removes top, the count and at most one Space token after it.
  t.erase(t.begin() + topIndex, t.begin() + removeEnd + 1);
  return true;
}

}  // namespace

// Runs the steps in a fixed order: & chains first, on a token list they rebuild, then top on the
// final list, then the word-by-word output. The first error set ends the call, with sql left
// empty.
RewriteResult RewriteDialect(const QString& sql) {
  RewriteResult result;
  std::vector<Token> t = Tokenize(sql, &result.error);
  if (!result.Ok()) return result;

  // Each pass handles one chain, and the guard caps how many passes can run.
  for (int guard = 0; guard < 10000; ++guard) {
    if (!RewriteOneAmpersandChain(t, &result.error)) break;
    if (!result.Ok()) return result;
  }

  // Every select is checked, nested ones included. RewriteTop inserts and erases only after index
  // i, so this walk stays in step with the list.
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    if (IsWord(t[i], "select")) {
      if (RewriteTop(t, i, &result.error) && !result.Ok()) return result;
    }
  }

  QString out;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    Token& tok = t[i];
    const int next = NextSig(t, i);
    const int prev = PrevSig(t, i);
    // A word after a dot is part of a dotted name such as T.left or T.true, and it is written out
    // unchanged.
    const bool afterDot = prev >= 0 && IsPunct(t[prev], ".");
    if (tok.kind == Kind::Word && !afterDot) {
      // Only left or right directly followed by ( is quoted, and the result is lower case whatever
      // case was written.
      if ((IsWord(tok, "left") || IsWord(tok, "right")) && next >= 0 && IsPunct(t[next], "(")) {
        out += QLatin1Char('"') + tok.text.toLower() + QLatin1Char('"');
        continue;
      }
      // now() already has its bracket and is left as is; a bare now gets one.
      if (IsWord(tok, "now") && (next < 0 || !IsPunct(t[next], "("))) {
        out += QStringLiteral("now()");
        continue;
      }
      if (IsWord(tok, "true") || IsWord(tok, "false")) {
        // The words true and false become -1 and 0; the strings 'true' and 'false' are String
        // tokens and never reach this test.
        out += IsWord(tok, "true") ? QStringLiteral("-1") : QStringLiteral("0");
        continue;
      }
      // Only delete * followed by from is changed. A delete * without from is written unchanged.
      if (IsWord(tok, "delete") && next >= 0 && IsPunct(t[next], "*")) {
        const int from = NextSig(t, next);
        if (from >= 0 && IsWord(t[from], "from")) {
          out += tok.text;
          // Clearing the texts keeps every index valid; the loop later reaches these tokens and
          // writes nothing for them.
          t[next].text.clear();  // drop the "*" and the space after it
          if (next + 1 < static_cast<int>(t.size()) && t[next + 1].kind == Kind::Space) t[next + 1].text.clear();
          continue;
        }
      }
    }
    if (tok.kind == Kind::DateLiteral) {
      // Strips the two # signs before parsing.
      const QString inner = tok.text.mid(1, tok.text.size() - 2);
      const QDateTime moment = ParseDateTime(inner);
      // A date that ParseDateTime cannot read fails the whole rewrite, and the error quotes the
      // literal with its # signs.
      if (!moment.isValid()) {
        result.error = QStringLiteral("The date %1 cannot be read.").arg(tok.text);
        return result;
      }
      // HasTimePart on the text inside the # signs decides between IsoDateTime and IsoDate; either
      // result is wrapped in single quotes as an SQL string.
      out += QLatin1Char('\'') + (HasTimePart(inner) ? IsoDateTime(moment) : IsoDate(moment.date())) +
             QLatin1Char('\'');
      continue;
    }
    // Every other token is copied as it is, including strings, quoted names and comments.
    out += tok.text;
  }
  result.sql = out;
  return result;
}

}  // namespace vilmara
