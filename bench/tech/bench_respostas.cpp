// The readers of the providers' answers (GeoControl's two, Cielo's, Sitrack's) on answers of up
// to the size limit shaped to be slow or large to read: flat and nested elements, elements at
// and past the attribute limit, one long text, character references, comments, entities, deep
// nesting, namespace declarations and the providers' own lists grown to the limit. Each is read
// or refused by every reader; the slowest read and the most memory one takes beyond the answer
// itself close the report, beside a bare streaming pass over the densest answer.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/TimeKeepingReporter.h"
#include "tech/lib/ServicosProvedores.h"

namespace {

using namespace kdv::tech;

constexpr qsizetype kLimite = kMaxBytesXmlServico;

// The head, then the piece repeated while the answer stays within the limit, then the tail.
QByteArray repete(const QByteArray& cabeca, const std::function<QByteArray(int)>& peca,
                  const QByteArray& cauda) {
    // Reserved once so that millions of small appends do not move the buffer. The tail is counted
    // before each piece goes in, so the pieces never push the answer past the limit: with a limit
    // of 20, "<r>", "<a/>" and "</r>" give three pieces and 19 bytes. A piece must not be empty,
    // or the loop would not end.
    QByteArray corpo;
    corpo.reserve(kLimite);
    corpo += cabeca;
    for (int i = 0;; ++i) {
        const QByteArray p = peca(i);
        if (corpo.size() + p.size() + cauda.size() > kLimite)
            break;
        corpo += p;
    }
    return corpo + cauda;
}

// The number keeps the names distinct, as XML forbids repeating an attribute in one element.
// largura lengthens each name: atributos(2, 3) gives nnna0="1" and nnna1="1", each with a space
// before it.
QByteArray atributos(int n, int largura = 0) {
    QByteArray e;
    for (int i = 0; i < n; ++i)
        e += ' ' + QByteArray(largura, 'n') + 'a' + QByteArray::number(i) + "=\"1\"";
    return e;
}

struct Forma {
    const char* nome;
    std::function<QByteArray()> gera;
};

const std::vector<Forma>& formas() {
    static const std::vector<Forma> lista{
        {"empty elements",
         [] {
             return repete(
                 "<r>", [](int) { return "<a/>"; }, "</r>");
         }},
        {"elements at the attribute limit",
         [] {
             const QByteArray e = "<a" + atributos(kMaxAtributosXmlServico) + "/>";
             return repete(
                 "<r>", [&](int) { return e; }, "</r>");
         }},
        {"attribute names of 128 KB",
         [] {
             // Each attribute gets an equal share of the limit. The 16 bytes held back pay for the
             // space, the "a", the digits and ="1", which take 8 bytes with a two-digit number;
             // what is left over covers the outer tags.
             return "<r><a" +
                    atributos(kMaxAtributosXmlServico,
                              int(kLimite / kMaxAtributosXmlServico) - 16) +
                    "/></r>";
         }},
        {"one element of all attributes",
         [] {
             return repete(
                 "<r><a", [](int i) { return " a" + QByteArray::number(i) + "=\"1\""; }, "/></r>");
         }},
        {"one text", [] { return "<r>" + QByteArray(kLimite - 7, 'x') + "</r>"; }},
        {"character references",
         [] {
             // Ten bytes that resolve to only two characters, so the work is in the references and
             // not in the text.
             return repete(
                 "<r>", [](int) { return "&#233;&lt;"; }, "</r>");
         }},
        {"comments",
         [] {
             return repete(
                 "<r>", [](int) { return "<!-- - -->"; }, "</r>");
         }},
        {"CDATA sections",
         [] {
             return repete(
                 "<r>", [](int) { return "<![CDATA[<]]>"; }, "</r>");
         }},
        {"nesting past the depth limit",
         [] {
             // Nothing is ever closed, so each three bytes go one level deeper and the answer is
             // not well-formed either; a reader has to stop at its depth limit or at the missing
             // end tags.
             return repete(
                 "", [](int) { return "<a>"; }, "");
         }},
        {"nesting at the depth limit",
         [] {
             // One less than the limit because the enclosing <r> is itself a level: with a limit
             // of 4, r and three a elements reach it exactly.
             const QByteArray d = QByteArray("<a>").repeated(kMaxNiveisXmlServico - 1) + "x" +
                                  QByteArray("</a>").repeated(kMaxNiveisXmlServico - 1);
             return repete(
                 "<r>", [&](int) { return d; }, "</r>");
         }},
        {"entities",
         [] {
             // Each entity is ten of the one before: l0 is 2 characters, l1 is 20, and l9 would be
             // 2,000,000,000, all from a four-byte reference that is itself repeated up to the
             // limit.
             QByteArray d = "<!DOCTYPE r [<!ENTITY l0 \"ha\">";
             for (int i = 1; i < 10; ++i)
                 d += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                      QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             return repete(
                 d + "]><r>", [](int) { return "&l9;"; }, "</r>");
         }},
        {"namespace declarations on every level",
         [] {
             // Every level declares its own prefixes, numbered from nivel * 100, which stay
             // distinct while the attribute limit is at most 100. The elements inside use p0,
             // declared on the outermost level, so a reader that resolves prefixes has all the
             // inner declarations in scope as well.
             QByteArray cabeca;
             for (int nivel = 0; nivel < kMaxNiveisXmlServico - 1; ++nivel) {
                 cabeca += "<e";
                 for (int i = 0; i < kMaxAtributosXmlServico; ++i)
                     cabeca += " xmlns:p" + QByteArray::number(nivel * 100 + i) + "=\"u\"";
                 cabeca += '>';
             }
             return repete(
                 cabeca, [](int) { return "<p0:a p0:x=\"1\"/>"; },
                 QByteArray("</e>").repeated(kMaxNiveisXmlServico - 1));
         }},
        {"GeoControl vehicle list",
         [] {
             // An entry takes over 114 bytes, so an 8 MB list ends long before number 300100, the
             // one the GeoControl list reader is asked for; no entry holds it, and a search cannot
             // stop early at a match.
             return repete(
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><VEICULOS>",
                 [](int i) {
                     const QByteArray n = QByteArray::number(i);
                     return "<VEICULO><PK_IDVEICULO>" + n + "</PK_IDVEICULO><FK_NRSERIEMODULO>" +
                            n + "</FK_NRSERIEMODULO><DSSAIDAD1>Sirene</DSSAIDAD1></VEICULO>";
                 },
                 "</VEICULOS>");
         }},
        {"Cielo command list",
         [] {
             return repete(
                 "<R><INFO><COMANDOS>",
                 [](int i) {
                     return "<C><CODIGO>" + QByteArray::number(i) +
                            "</CODIGO><VERSAO>V1</VERSAO></C>";
                 },
                 "</COMANDOS></INFO></R>");
         }},
        {"Sitrack id list",
         [] {
             return repete(
                 "<r><l>", [](int i) { return "<c id=\"" + QByteArray::number(i) + "\"/>"; },
                 "</l></r>");
         }},
    };
    // Built on the first call and kept for the whole run. The order matters: main fills respostas
    // in the same order, and passagemNua takes the first entry.
    return lista;
}

// Every reader on the answer, as the windows call them.
void leComTodos(const QByteArray& corpo) {
    // The outcomes are ignored because a refusal is as valid here as a read; only the memory peak
    // is of interest. The results stay alive until the end, so what an earlier reader returned
    // still counts while a later one runs.
    QString erro;
    ExaminaXmlServico(corpo, erro);
    QString id;
    LeListaGeoControl(corpo, QStringLiteral("300100"), id, erro);
    VeiculoGeoControl veiculo;
    LeVeiculoGeoControl(corpo, 150, veiculo, erro);
    RespostaCielo cielo;
    LeRespostaCielo(LimpaRespostaCielo(corpo), cielo, erro);
    QStringList codigos;
    LeRespostaSitrack(corpo, codigos, erro);
}

// One reader on one answer per run.
using Leitor = void (*)(const QByteArray&);
struct LeitorNomeado {
    const char* nome;
    Leitor le;
};
// The lambdas capture nothing, which lets them convert to plain function pointers. Each call
// starts with fresh results, so no iteration gains from the one before, and the Cielo time
// includes the cleaning that comes before the read.
const LeitorNomeado kLeitores[] = {
    {"GeoControl list",
     [](const QByteArray& c) {
         QString id, erro;
         benchmark::DoNotOptimize(LeListaGeoControl(c, QStringLiteral("300100"), id, erro));
     }},
    {"GeoControl vehicle",
     [](const QByteArray& c) {
         VeiculoGeoControl v;
         QString erro;
         benchmark::DoNotOptimize(LeVeiculoGeoControl(c, 150, v, erro));
     }},
    {"Cielo",
     [](const QByteArray& c) {
         RespostaCielo r;
         QString erro;
         benchmark::DoNotOptimize(LeRespostaCielo(LimpaRespostaCielo(c), r, erro));
     }},
    {"Sitrack",
     [](const QByteArray& c) {
         QStringList codigos;
         QString erro;
         benchmark::DoNotOptimize(LeRespostaSitrack(c, codigos, erro));
     }},
};

// Takes the number out of a line such as "VmRSS:    1234 kB", giving 1234. campo has to include
// the colon, or the text left over would not parse and the result would be 0, the same as for a
// field that is not there.
long kbDoProcesso(const char* campo) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The most resident memory every reader takes on the answer beyond what the process held with
// the answer made, in kB, measured in a child of its own so that no other answer's pages count.
long memoriaKb(const Forma& forma) {
    int canal[2];
    if (pipe(canal) != 0)
        return -1;
    // If the fork fails, no one writes to the pipe, so the read below meets its end and the result
    // is -1.
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        // Made before the first reading, so that the answer's own bytes are part of antes and drop
        // out of the difference.
        const QByteArray corpo = forma.gera();
        // The peak starts again from here; where the kernel does not allow it, the peak of
        // making the answer counts too, which only overstates.
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const long antes = kbDoProcesso("VmRSS:");
        leComTodos(corpo);
        // The peak and not the current size, since a reader may have freed its memory by now:
        // 20000 kB before and a peak of 31000 kB give 11000.
        const long kb = kbDoProcesso("VmHWM:") - antes;
        const ssize_t escrito = write(canal[1], &kb, sizeof kb);
        // _exit and not exit: the child inherited whatever main had printed but not yet flushed,
        // and a normal exit would write it out a second time.
        _exit(escrito == sizeof kb ? 0 : 1);
    }
    // The parent must drop its own write end first, or the read would wait forever when the child
    // dies without writing.
    close(canal[1]);
    long kb = -1;
    if (read(canal[0], &kb, sizeof kb) != sizeof kb)
        kb = -1;
    close(canal[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    // A child that crashed or could not write the whole figure counts as a failed measurement,
    // whatever was read.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? kb : -1;
}

// Filled once by main before the benchmarks run, with the same indexes as formas(); le and
// passagemNua hold references into it, so it must not change while they run.
std::vector<QByteArray> respostas;

void le(benchmark::State& state, size_t forma, Leitor leitor) {
    const QByteArray& corpo = respostas[forma];
    for (auto _ : state)
        leitor(corpo);
    state.SetBytesProcessed(int64_t(state.iterations()) * corpo.size());
}

// The bare work: one streaming pass over the densest answer, keeping nothing.
void passagemNua(benchmark::State& state) {
    const QByteArray& corpo = respostas[0];
    for (auto _ : state) {
        QXmlStreamReader leitor(corpo);
        // Without namespace processing the pass does less, which keeps it a floor to compare the
        // readers with.
        leitor.setNamespaceProcessing(false);
        // atEnd is also true after an error, so the loop ends on a malformed answer too.
        while (!leitor.atEnd())
            leitor.readNext();
        benchmark::DoNotOptimize(leitor.hasError());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Memory is measured before respostas is filled, so that the forked children do not start out
    // holding all the large answers.
    long maiorKb = 0;
    const char* formaDaMemoria = "";
    for (const Forma& f : formas()) {
        const long kb = memoriaKb(f);
        // Stops the whole run, because a maximum taken without one of the shapes could be too low.
        if (kb < 0) {
            std::fprintf(stderr, "the memory of \"%s\" could not be measured\n", f.nome);
            return 1;
        }
        std::printf("memory beyond the answer, %s: %.1f MB\n", f.nome, kb / 1024.0);
        if (kb > maiorKb) {
            maiorKb = kb;
            formaDaMemoria = f.nome;
        }
    }
    // Keeps the registered names so that the loop after the runs can look their times up.
    std::vector<std::string> nomes;
    for (const Forma& f : formas())
        respostas.push_back(f.gera());
    for (size_t i = 0; i < respostas.size(); ++i)
        for (const LeitorNomeado& l : kLeitores) {
            nomes.push_back(std::string(formas()[i].nome) + " / " + l.nome);
            benchmark::RegisterBenchmark(nomes.back().c_str(), le, i, l.le)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->Repetitions(kdv::bench::kRepeticoes);
        }
    benchmark::RegisterBenchmark("bare streaming pass / empty elements", passagemNua)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    kdv::bench::TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double maisLento = 0;
    std::string qual;
    for (const std::string& n : nomes) {
        const auto t = reporter.times.find(n);
        // A benchmark that did not run, for example because a filter left it out, has no time and
        // is passed over.
        if (t != reporter.times.end() && t->second > maisLento) {
            maisLento = t->second;
            qual = n;
        }
    }
    std::printf("slowest: %s; most memory: %s\n", qual.c_str(), formaDaMemoria);
    // The times are in milliseconds, the unit set at registration, so 450 becomes 0.45 s; the
    // memory below goes from kB to MB in the same way, 20480 becoming 20.
    kdv::bench::metaLinha("slowest provider answer of at most 8 MB, read or refused",
                          maisLento / 1000.0, 1, "s", 3);
    kdv::bench::metaLinha("memory a reader takes beyond a provider answer of at most 8 MB",
                          maiorKb / 1024.0, 50, "MB", 1);
    benchmark::Shutdown();
    return 0;
}
