/*
 * Turns RTF text into a QTextDocument and back. Reading has two stages: Leitor::le walks the text
 * once, with a stack of states for the braces, and collects paragraphs, runs and the font and
 * colour tables; monta then builds the document, so le must come first. Font and colour numbers
 * are looked up in monta, when the tables are complete. Writing goes over the document twice,
 * first to gather the tables, then to emit the text with the settings that change. Both directions
 * share the twips scale and the kSl and kLang properties, so a change on one side usually needs
 * its match on the other.
 */
#include "platform/text/RtfCodec.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <vector>

#include "carto/core/Cp1252.h"

namespace kdv::text {

namespace {

// Raw control characters are no text; the engine's own markers neither. What the writer cannot
// keep is not read either, so a text reads the same before and after it is written.
bool ehTexto(char16_t u) {
    // Line feeds and paragraph separators must stay out because insertText would start extra
    // blocks at them. The line separator passes: \line puts it inside its paragraph.
    return !((u < 0x20 && u != '\t') || (u >= 0xFDD0 && u <= 0xFDEF) || u == 0xFFFC ||
             u == QChar::ParagraphSeparator);
}

// The RTF values that have no exact place in Qt's formats travel as properties of their own.
constexpr int kLang = QTextFormat::UserProperty + 1;
// The raw \sl number. Qt's line height receives only the proportional case, so the writer takes
// the value from here and not from a percentage.
constexpr int kSl = QTextFormat::UserProperty + 2;
constexpr int kSlMult = QTextFormat::UserProperty + 3;

// Twips per document unit (a pixel at 96 dots per inch).
constexpr double kTwips = 15.0;
// Nesting kept beyond this depth is only counted (a hostile text cannot grow the stack).
constexpr int kMaxDepth = 256;
// Digits add up in 64 bits and are capped at each step: the largest intermediate value is 10 *
// 1000000000 + 9, and the capped result fits an int with either sign.
constexpr qint64 kMaxParam = 1000000000;

// Character settings as the RTF gives them, with fonte and cor still table numbers. Equality
// decides whether new text joins the previous run, and a field added here takes part in it by
// itself.
struct Caracter {
    int fonte = -1;   // -1: the default font (\deff)
    int tamanho = 0;  // half-points, 0: not given
    bool negrito = false, italico = false, sublinhado = false;
    int cor = 0;  // 0: automatic
    int lingua = -1;
    bool operator==(const Caracter&) const = default;
};

// Distances in twips, a twentieth of a point; the zeros are what \pard goes back to.
struct Paragrafo {
    int li = 0, sa = 0, sb = 0, sl = 0, slmult = 0;
};

// Where characters go at the moment: into the document, into a font name, into the colour table
// (where just the semicolons count) or nowhere.
enum class Destino { Texto, Fontes, Cores, Ignora };

struct Estado {
    Caracter c;
    Paragrafo p;
    Destino destino = Destino::Texto;
    int uc = 1;
};

struct Trecho {
    Caracter c;
    QString texto;
};

struct Bloco {
    Paragrafo p;
    Caracter fim;  // the character settings at its end (an empty paragraph's look)
    std::vector<Trecho> trechos;
};

// Destinations that hold no text of the document even without \*.
bool destinoIgnorado(const QString& palavra) {
    static const QStringList lista = {QStringLiteral("info"),
                                      QStringLiteral("stylesheet"),
                                      QStringLiteral("pict"),
                                      QStringLiteral("header"),
                                      QStringLiteral("headerl"),
                                      QStringLiteral("headerr"),
                                      QStringLiteral("headerf"),
                                      QStringLiteral("footer"),
                                      QStringLiteral("footerl"),
                                      QStringLiteral("footerr"),
                                      QStringLiteral("footerf"),
                                      QStringLiteral("footnote"),
                                      QStringLiteral("fldinst"),
                                      QStringLiteral("object"),
                                      QStringLiteral("xe"),
                                      QStringLiteral("tc"),
                                      QStringLiteral("txe"),
                                      QStringLiteral("listtable"),
                                      QStringLiteral("listoverridetable"),
                                      QStringLiteral("revtbl"),
                                      QStringLiteral("rsidtbl"),
                                      QStringLiteral("generator"),
                                      QStringLiteral("themedata"),
                                      QStringLiteral("latentstyles"),
                                      QStringLiteral("colorschememapping"),
                                      QStringLiteral("datastore"),
                                      QStringLiteral("pntext"),
                                      QStringLiteral("pn"),
                                      QStringLiteral("filetbl"),
                                      QStringLiteral("bkmkstart"),
                                      QStringLiteral("bkmkend"),
                                      QStringLiteral("annotation")};
    // Whole words are compared, with case, so \headery is not taken for \header.
    return lista.contains(palavra);
}

// Good for one text: call le once, then monta. It keeps a reference to the text, which must
// outlive it.
class Leitor {
public:
    explicit Leitor(const QString& t) : t_(t) {}

    void le() {
        const qsizetype n = t_.size();
        while (i_ < n) {
            const QChar ch = t_[i_++];
            if (ch == QLatin1Char('{')) {
                abreGrupo();
            } else if (ch == QLatin1Char('}')) {
                fechaGrupo();
            } else if (ch == QLatin1Char('\\')) {
                controle();
            } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                continue;
            } else {
                caractere(ch);
            }
        }
    }

    void monta(QTextDocument& doc) {
        // Closes the text that no \par follows, so there is at least one block even for an empty
        // text; "a\par b" gives two.
        fechaBloco();
        doc.clear();
        QTextCursor cur(&doc);
        // clear() leaves one empty block, which the first paragraph takes over. Inserting a block
        // for it as well would put a blank paragraph at the top.
        bool primeiro = true;
        for (const Bloco& b : blocos_) {
            const QTextBlockFormat bf = formatoBloco(b.p);
            const QTextCharFormat fim = formatoCaracter(b.fim);
            if (primeiro) {
                cur.setBlockFormat(bf);
                cur.setBlockCharFormat(fim);
                primeiro = false;
            } else {
                cur.insertBlock(bf, fim);
            }
            for (const Trecho& tr : b.trechos)
                cur.insertText(tr.texto, formatoCaracter(tr.c));
        }
        doc.setModified(false);
    }

private:
    void abreGrupo() {
        pulo_ = 0;
        // With 256 states saved, a deeper group saves nothing: it works on the state of the
        // innermost saved group and only raises excesso_.
        if (pilha_.size() >= size_t(kMaxDepth)) {
            ++excesso_;
            return;
        }
        pilha_.push_back(estado_);
    }

    void fechaGrupo() {
        pulo_ = 0;
        // The uncounted groups are the innermost ones, so their braces must be used up before a
        // saved state may be popped.
        if (excesso_ > 0) {
            --excesso_;
            return;
        }
        if (pilha_.empty())
            return;  // a closing brace too many
        // Keeps a name whose semicolon is missing. It must run before the state is restored, which
        // may change the destination. After a normal semicolon the number is already -1 and
        // nothing is stored twice.
        if (estado_.destino == Destino::Fontes)
            fechaFonte();
        estado_ = pilha_.back();
        pilha_.pop_back();
    }

    // A character of text (or of a table's name) unless the skip after \u still runs.
    void caractere(QChar ch) {
        if (pulo_ > 0) {
            --pulo_;
            return;
        }
        switch (estado_.destino) {
            case Destino::Texto:
                texto(ch);
                break;
            case Destino::Fontes:
                if (ch == QLatin1Char(';'))
                    fechaFonte();
                else
                    nomeFonte_ += ch;
                break;
            case Destino::Cores:
                // Each semicolon ends an entry, even an empty one, so positions in the list match
                // the \cf numbers. "{\colortbl ;\red255\green0\blue0;}" gives an invalid colour at
                // 0 and red at 1, which \cf1 picks.
                if (ch == QLatin1Char(';')) {
                    cores_.append(corIniciada_ ? QColor(vermelho_, verde_, azul_) : QColor());
                    vermelho_ = verde_ = azul_ = 0;
                    corIniciada_ = false;
                }
                break;
            case Destino::Ignora:
                break;
        }
    }

    void texto(QChar ch) {
        if (!ehTexto(ch.unicode()))
            return;
        Bloco& b = atual_;
        // A run goes on while the settings equal those of its last character, so a \b\b0 with no
        // text between does not split it.
        if (b.trechos.empty() || !(b.trechos.back().c == estado_.c))
            b.trechos.push_back({estado_.c, QString()});
        b.trechos.back().texto += ch;
    }

    void fechaFonte() {
        // A number listed twice keeps the later name; an entry without a name leaves the earlier
        // one in place.
        if (numeroFonte_ >= 0) {
            const QString nome = nomeFonte_.trimmed();
            if (!nome.isEmpty())
                fontes_.insert(numeroFonte_, nome);
        }
        numeroFonte_ = -1;
        nomeFonte_.clear();
    }

    // A \par ends a block; the text after the last one (maybe none) is the last block.
    void fechaBloco() {
        // The settings are read at the end of the paragraph, so a \li after some of its text still
        // applies to all of it. estado_ is not reset: the next paragraph starts with the same
        // settings until a \pard.
        atual_.p = estado_.p;
        atual_.fim = estado_.c;
        blocos_.push_back(std::move(atual_));
        // A moved-from block has no defined content, so a fresh one must take its place before
        // more text arrives.
        atual_ = Bloco();
    }

    // Entered with i_ just past the backslash. Reads either a word of ASCII letters with an
    // optional number and one delimiting space, or a single symbol, and leaves i_ after what it
    // used.
    void controle() {
        const qsizetype n = t_.size();
        if (i_ >= n)
            return;  // a backslash at the very end
        const QChar ch = t_[i_];
        if (ch.isLetter() && ch.unicode() < 0x80) {
            QString palavra;
            while (i_ < n && t_[i_].unicode() < 0x80 && t_[i_].isLetter()) {
                // Letters beyond 32 are dropped but still consumed; otherwise the tail of an
                // overlong word would show up as text.
                if (palavra.size() < 32)
                    palavra += t_[i_];
                ++i_;
            }
            bool temParam = false;
            bool negativo = false;
            qint64 param = 0;
            // A minus belongs to the number only when a digit follows. In "\par-x" it is text.
            if (i_ < n && t_[i_] == QLatin1Char('-') && i_ + 1 < n && t_[i_ + 1].isDigit()) {
                negativo = true;
                ++i_;
            }
            while (i_ < n && t_[i_].unicode() < 0x80 && t_[i_].isDigit()) {
                temParam = true;
                param = std::min(kMaxParam, param * 10 + (t_[i_].unicode() - '0'));
                ++i_;
            }
            // One space belongs to the word and vanishes; a second one is text. The writer relies
            // on this when it separates a word from the text after it.
            if (i_ < n && t_[i_] == QLatin1Char(' '))
                ++i_;
            palavraControle(palavra, temParam, int(negativo ? -param : param));
            return;
        }
        ++i_;
        switch (ch.unicode()) {
            case '\'': {
                // Two hex digits; a truncated escape gives nothing.
                const auto hex = [](QChar h) {
                    const char16_t u = h.unicode();
                    return u >= '0' && u <= '9'   ? u - '0'
                           : u >= 'a' && u <= 'f' ? u - 'a' + 10
                           : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                                  : -1;
                };
                if (i_ + 2 > n) {
                    i_ = n;  // cut at the end of the text
                    return;
                }
                if (hex(t_[i_]) < 0 || hex(t_[i_ + 1]) < 0)
                    return;
                // For example \'e7 gives 14 * 16 + 7 = 231, the small c with cedilla in code page
                // 1252.
                const int byte = hex(t_[i_]) * 16 + hex(t_[i_ + 1]);
                i_ += 2;
                caractere(carto::fromCp1252(QByteArray(1, char(byte))).at(0));
                return;
            }
            case '\\':
            case '{':
            case '}':
                caractere(ch);
                return;
            case '~':
                caractere(QChar(0x00A0));
                return;
            case '_':
                caractere(QChar(0x2011));
                return;
            case '*':
                // Holds until the group's closing brace brings the earlier destination back. Even
                // a known table such as \fonttbl is skipped when \* comes before it.
                estado_.destino = Destino::Ignora;
                return;
            case '\r':
            case '\n':
                // A backslash before a line break means \par. With CR LF only the CR is consumed
                // here and le drops the LF, so one paragraph ends, not two.
                palavraControle(QStringLiteral("par"), false, 0);
                return;
            default:
                return;  // \- and the other symbols: nothing to show
        }
    }

    // The order of the tests matters: the skip, then the ignored destinations, then the tables,
    // and the document's own words last. So \f numbers an entry inside the font table but picks a
    // font in the text, and a \par inside a table ends no paragraph.
    void palavraControle(const QString& w, bool temParam, int param) {
        // A control word counts as one skipped character, whatever its length, and has no effect.
        if (pulo_ > 0) {
            --pulo_;
            return;
        }
        if (destinoIgnorado(w)) {
            estado_.destino = Destino::Ignora;
            return;
        }
        if (estado_.destino == Destino::Ignora)
            return;
        // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
        const bool liga = !temParam || param != 0;
        Caracter& c = estado_.c;
        Paragrafo& p = estado_.p;
        if (w == QLatin1String("fonttbl")) {
            estado_.destino = Destino::Fontes;
        } else if (w == QLatin1String("colortbl")) {
            estado_.destino = Destino::Cores;
            cores_.clear();
        } else if (estado_.destino == Destino::Fontes) {
            if (w == QLatin1String("f"))
                numeroFonte_ = param;
        } else if (estado_.destino == Destino::Cores) {
            const int v = std::clamp(param, 0, 255);
            if (w == QLatin1String("red"))
                vermelho_ = v, corIniciada_ = true;
            else if (w == QLatin1String("green"))
                verde_ = v, corIniciada_ = true;
            else if (w == QLatin1String("blue"))
                azul_ = v, corIniciada_ = true;
        } else if (w == QLatin1String("deff")) {
            padrao_ = param;
        } else if (w == QLatin1String("par")) {
            fechaBloco();
        } else if (w == QLatin1String("pard")) {
            p = Paragrafo();
        } else if (w == QLatin1String("plain")) {
            c = Caracter();
        } else if (w == QLatin1String("tab")) {
            texto(QLatin1Char('\t'));
        } else if (w == QLatin1String("line")) {
            texto(QChar(QChar::LineSeparator));
        } else if (w == QLatin1String("b")) {
            c.negrito = liga;
        } else if (w == QLatin1String("i")) {
            c.italico = liga;
        } else if (w == QLatin1String("ul")) {
            c.sublinhado = liga;
        } else if (w == QLatin1String("ulnone")) {
            c.sublinhado = false;
        } else if (w == QLatin1String("f")) {
            c.fonte = param;
        } else if (w == QLatin1String("fs")) {
            c.tamanho = std::clamp(param, 0, 3276);
        } else if (w == QLatin1String("cf")) {
            c.cor = std::max(param, 0);
        } else if (w == QLatin1String("lang")) {
            c.lingua = param;
        } else if (w == QLatin1String("li")) {
            p.li = param;
        } else if (w == QLatin1String("sa")) {
            p.sa = param;
        } else if (w == QLatin1String("sb")) {
            p.sb = param;
        } else if (w == QLatin1String("sl")) {
            p.sl = param;
        } else if (w == QLatin1String("slmult")) {
            p.slmult = param;
        } else if (w == QLatin1String("uc")) {
            estado_.uc = std::clamp(param, 0, 16);
        } else if (w == QLatin1String("u")) {
            const int u = param < 0 ? param + 65536 : param;
            if (u > 0 && u <= 0xFFFF)
                texto(QChar(char16_t(u)));
            pulo_ = estado_.uc;
            return;
        }
    }

    QTextCharFormat formatoCaracter(const Caracter& c) const {
        QTextCharFormat f;
        // A number absent from the table gives an empty name; no family is then set and the
        // document's default font applies.
        const QString fonte = fontes_.value(c.fonte < 0 ? padrao_ : c.fonte);
        if (!fonte.isEmpty())
            f.setFontFamilies({fonte});
        if (c.tamanho > 0)
            f.setFontPointSize(c.tamanho / 2.0);
        f.setFontWeight(c.negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italico);
        f.setFontUnderline(c.sublinhado);
        // Colour 0, numbers past the end of the table and empty entries all leave the colour
        // unset, which the writer turns back into \cf0.
        if (c.cor > 0 && c.cor < cores_.size() && cores_[c.cor].isValid())
            f.setForeground(cores_[c.cor]);
        if (c.lingua >= 0)
            f.setProperty(kLang, c.lingua);
        return f;
    }

    static QTextBlockFormat formatoBloco(const Paragrafo& p) {
        QTextBlockFormat f;
        // At 15 twips per unit \li720 becomes a margin of 48, and the writer multiplies it back to
        // 720. A zero sets no property.
        if (p.li)
            f.setLeftMargin(p.li / kTwips);
        if (p.sa)
            f.setBottomMargin(p.sa / kTwips);
        if (p.sb)
            f.setTopMargin(p.sb / kTwips);
        if (p.sl) {
            // Kept raw so that exact (negative) and minimum spacings, which set no line height
            // below, survive writing. A multiple does set it: \sl360\slmult1 gives 360 * 100 / 240
            // = 150 percent.
            f.setProperty(kSl, p.sl);
            f.setProperty(kSlMult, p.slmult);
            // \sl with \slmult1 is a multiple of single spacing (240 = one line).
            if (p.slmult == 1 && p.sl > 0)
                f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        }
        return f;
    }

    const QString& t_;
    qsizetype i_ = 0;
    Estado estado_;
    std::vector<Estado> pilha_;
    int excesso_ = 0;
    int pulo_ = 0;  // characters still to skip after \u
    QHash<int, QString> fontes_;
    int numeroFonte_ = -1;
    QString nomeFonte_;
    int padrao_ = 0;
    QList<QColor> cores_;
    int vermelho_ = 0, verde_ = 0, azul_ = 0;
    bool corIniciada_ = false;
    std::vector<Bloco> blocos_;
    Bloco atual_;
};

// --- writing

QString escapa(const QString& texto, bool& depoisDePalavra) {
    QString out;
    const auto palavra = [&](const char* w) {
        out += QLatin1String(w);
        depoisDePalavra = true;
    };
    const auto literal = [&](const QString& s) {
        // Without the space, bold text starting with 5 would become "\b5" and lose its digit to
        // the parameter; "\b 5" keeps it. Text that starts with a space needs this extra one too,
        // since the reader eats the first.
        if (depoisDePalavra)
            out += QLatin1Char(' ');
        out += s;
        depoisDePalavra = false;
    };
    for (QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u == '\t') {
            palavra("\\tab");
        } else if (u == QChar::LineSeparator) {
            palavra("\\line");
        } else if (u == 0x00A0) {
            out += QStringLiteral("\\~");
            depoisDePalavra = false;
        } else if (u == '\\' || u == '{' || u == '}') {
            // The backslash itself ends a control word before it, so no space is needed here or
            // before the other escapes.
            out += QLatin1Char('\\');
            out += ch;
            depoisDePalavra = false;
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            literal(QString(ch));
        } else {
            const QByteArray b = carto::toCp1252(QString(ch));
            // A '?' stands for a character the code page lacks. A real question mark is ASCII and
            // was handled above, so the two cannot be confused.
            if (b.at(0) != '?') {
                out += QStringLiteral("\\'%1").arg(uint(uchar(b.at(0))), 2, 16, QLatin1Char('0'));
                depoisDePalavra = false;
            } else {
                out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
                depoisDePalavra = false;
            }
        }
    }
    return out;
}

// Both passes of the writer must name fonts through this function, or indexOf would not find the
// family that the first pass put in the table.
QString familia(const QTextCharFormat& f, const QString& padrao) {
    const QStringList fams = f.fontFamilies().toStringList();
    return fams.isEmpty() ? padrao : fams.first();
}

}  // namespace

// The match is exact from the first character: leading blanks or "{\RTF" make it plain text.
bool isRtf(const QString& text) {
    return text.startsWith(QLatin1String("{\\rtf"));
}

void readRtf(const QString& rtf, QTextDocument& document) {
    if (!isRtf(rtf)) {
        // A plain text keeps its line breaks and loses what no formatted text can hold.
        QString plano;
        plano.reserve(rtf.size());
        for (QChar ch : rtf)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ||
                ch == QChar::ParagraphSeparator || ehTexto(ch.unicode()))
                plano += ch;
        document.setPlainText(plano);
        document.setModified(false);
        return;
    }
    Leitor leitor(rtf);
    leitor.le();
    leitor.monta(document);
}

QString writeRtf(const QTextDocument& document) {
    const QString padrao = document.defaultFont().family();
    // Entry 0 is the default font, in line with \deff0 and the starting value of fonte, so text in
    // that font needs no \f.
    QStringList fontes{padrao};
    QList<QColor> cores;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString fam = familia(f, padrao);
            if (!fontes.contains(fam))
                fontes << fam;
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = f.foreground().color();
                if (!cores.contains(c))
                    cores << c;
            }
        }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl");
    for (int i = 0; i < fontes.size(); ++i) {
        // The entry's prefix already ends in a space, so the flag starts false to avoid a second
        // one, and its final value does not matter.
        bool semUso = false;
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escapa(fontes[i], semUso));
    }
    // The lone semicolon is entry 0, the automatic colour. The real colours therefore count from
    // 1, which is why 1 is added to their index in cores further down.
    out += QStringLiteral("}\r\n{\\colortbl ;");
    for (const QColor& c : cores)
        out +=
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    out += QStringLiteral("}\r\n\\viewkind4\\uc1");

    // What the reader holds at each point, so only changes are written.
    int fonte = 0, tamanho = 0, cor = 0, lingua = -1;
    bool negrito = false, italico = false, sublinhado = false;
    bool depoisDePalavra = true;
    const auto palavra = [&](const QString& w) {
        out += w;
        depoisDePalavra = true;
    };
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Neither \par nor the reader clears paragraph settings, so each block begins with \pard
        // and then writes just its nonzero values.
        palavra(QStringLiteral("\\pard"));
        if (const int li = qRound(bf.leftMargin() * kTwips))
            palavra(QStringLiteral("\\li%1").arg(li));
        if (const int sb = qRound(bf.topMargin() * kTwips))
            palavra(QStringLiteral("\\sb%1").arg(sb));
        if (const int sa = qRound(bf.bottomMargin() * kTwips))
            palavra(QStringLiteral("\\sa%1").arg(sa));
        if (bf.hasProperty(kSl))
            palavra(QStringLiteral("\\sl%1\\slmult%2")
                        .arg(bf.intProperty(kSl))
                        .arg(bf.intProperty(kSlMult)));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int fo = int(fontes.indexOf(familia(f, padrao)));
            if (fo != fonte)
                palavra(QStringLiteral("\\f%1").arg(fonte = fo));
            // The size is in half-points, so 10.5 points is \fs21. Once a size was written no \fs
            // can return to "not given", so a later run without one gets 24, the format's default
            // of 12 points; before that it writes nothing.
            const int ta = f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize() * 2)
                                                                     : (tamanho ? 24 : 0);
            if (ta != tamanho)
                palavra(QStringLiteral("\\fs%1").arg(tamanho = ta));
            // The format knows bold or not bold: weights from QFont::Bold up become \b, lighter
            // ones such as DemiBold do not.
            const bool ne = f.fontWeight() >= QFont::Bold;
            if (ne != negrito)
                palavra((negrito = ne) ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
            if (f.fontItalic() != italico)
                palavra((italico = f.fontItalic()) ? QStringLiteral("\\i")
                                                   : QStringLiteral("\\i0"));
            if (f.fontUnderline() != sublinhado)
                palavra((sublinhado = f.fontUnderline()) ? QStringLiteral("\\ul")
                                                         : QStringLiteral("\\ulnone"));
            const int co = f.hasProperty(QTextFormat::ForegroundBrush)
                               ? int(cores.indexOf(f.foreground().color())) + 1
                               : 0;
            if (co != cor)
                palavra(QStringLiteral("\\cf%1").arg(cor = co));
            if (f.hasProperty(kLang) && f.intProperty(kLang) != lingua)
                palavra(QStringLiteral("\\lang%1").arg(lingua = f.intProperty(kLang)));
            out += escapa(fr.text(), depoisDePalavra);
        }
        // \par goes between blocks, not after the last, where it would read back as an extra empty
        // paragraph.
        if (b.next().isValid()) {
            out += QStringLiteral("\\par\r\n");
            // The line break after \par already ends the word and is dropped on reading, so no
            // space has to follow.
            depoisDePalavra = false;
        }
    }
    out += QStringLiteral("\r\n}");
    return out;
}

}  // namespace kdv::text
