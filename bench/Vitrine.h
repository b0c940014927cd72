#pragma once
// Plain visible widgets showing what a register window shows of a record: the columns it shows
// in edits (dates as the operator reads them), its drop-downs set on the record's codes among
// their lists, and its record lists row by row in tables. The reference of a window's open:
// the same texts on screen, without the data-set layer and the window's rules.

#include <sqlite3.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "bench/SelectsPorCodigo.h"
#include "platform/db/TsqlRewriter.h"

namespace kdv::bench {

// The register windows' city list ("name/UF" by name) as the bare API reads it.
inline const QString kCidadesPorNome = QStringLiteral(
    "SELECT C.cdCid, C.DSNOMECID + '/' + E.dsSiglaUF FROM CIDADE C LEFT JOIN estado E ON "
    "E.cdUF = C.CDUF ORDER BY C.DSNOMECID, E.dsSiglaUF");

class Vitrine {
public:
    explicit Vitrine(sqlite3* db) : db_(db), grade_(new QGridLayout(&painel_)) {}
    ~Vitrine() {
        for (sqlite3_stmt* l : listasProprias_)
            sqlite3_finalize(l);
    }
    Vitrine(const Vitrine&) = delete;
    Vitrine& operator=(const Vitrine&) = delete;

    // The columns of a statement the window shows in edits; those in `datas` as dates.
    void edicoes(sqlite3_stmt* s, const QStringList& colunas, const QStringList& datas = {}) {
        for (const QString& nome : colunas) {
            auto* edit = new QLineEdit(&painel_);
            poe(edit);
            mostradores_[s].edicoes.push_back({coluna(s, nome), edit, datas.contains(nome)});
        }
    }

    // A drop-down on a column of a statement, its list (code, text) read once from `tsqlLista`;
    // with `chave`, a list of the record's own (a brand's models) read again on every show with
    // that column's value as its one parameter.
    void lista(sqlite3_stmt* s, const QString& nome, const QString& tsqlLista,
               const QString& chave = {}) {
        auto* combo = new QComboBox(&painel_);
        const auto plano = db::planTsql(tsqlLista);
        sqlite3_stmt* l = nullptr;
        if (sqlite3_prepare_v2(db_, plano->statements.first().sql.constData(), -1, &l, nullptr) !=
            SQLITE_OK)
            qFatal("showcase: %s", sqlite3_errmsg(db_));
        poe(combo);
        if (chave.isEmpty()) {
            enche(combo, l);
            sqlite3_finalize(l);
            l = nullptr;
        } else {
            listasProprias_.push_back(l);
        }
        mostradores_[s].listas.push_back(
            {coluna(s, nome), combo, l, chave.isEmpty() ? -1 : coluna(s, chave)});
    }

    // Steps a bound statement to its end, showing its first row (handed to `primeira` too, for
    // the keys the next statements need); resets it.
    qint64 mostra(sqlite3_stmt* s, const std::function<void(sqlite3_stmt*)>& primeira = {}) {
        const Mostrador& m = mostradores_.at(s);
        qint64 linhas = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            if (linhas++ == 0) {
                if (primeira)
                    primeira(s);
                for (const Edicao& e : m.edicoes)
                    e.edit->setText(e.data ? data(s, e.coluna) : texto(s, e.coluna));
                for (const Lista& l : m.listas) {
                    if (l.propria) {
                        sqlite3_bind_value(l.propria, 1, sqlite3_column_value(s, l.chave));
                        l.combo->clear();
                        enche(l.combo, l.propria);
                    }
                    l.combo->setCurrentIndex(
                        sqlite3_column_type(s, l.coluna) == SQLITE_NULL
                            ? -1
                            : l.combo->findData(sqlite3_column_int64(s, l.coluna)));
                }
            }
        sqlite3_reset(s);
        return linhas;
    }

    // The record's lists: every row of each statement into a table of its own.
    qint64 mostraTabelas(SelectsPorCodigo& selects, sqlite3_int64 codigo) {
        qint64 linhas = 0;
        const auto& st = selects.statements();
        for (size_t i = 0; i < st.size(); ++i) {
            sqlite3_stmt* s = st[i];
            QTableWidget*& t = tabelas_[s];
            if (!t) {
                t = new QTableWidget(0, sqlite3_column_count(s), &painel_);
                poe(t);
            }
            for (int p = 1; p <= sqlite3_bind_parameter_count(s); ++p)
                sqlite3_bind_int64(s, p, codigo);
            t->setRowCount(0);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const int r = t->rowCount();
                t->setRowCount(r + 1);
                for (int c = 0; c < t->columnCount(); ++c)
                    t->setItem(r, c, new QTableWidgetItem(texto(s, c)));
                ++linhas;
            }
            sqlite3_reset(s);
        }
        return linhas;
    }

    QString textoMostrado(sqlite3_stmt* s, const QString& nome) const {
        const int c = coluna(s, nome);
        for (const Edicao& e : mostradores_.at(s).edicoes)
            if (e.coluna == c)
                return e.edit->text();
        return {};
    }

    void exibe() {
        painel_.show();
        QCoreApplication::processEvents();
    }

private:
    struct Edicao {
        int coluna;
        QLineEdit* edit;
        bool data;
    };
    struct Lista {
        int coluna;
        QComboBox* combo;
        sqlite3_stmt* propria;  // the record's own list, read on every show; null when fixed
        int chave;
    };
    struct Mostrador {
        std::vector<Edicao> edicoes;
        std::vector<Lista> listas;
    };

    static void enche(QComboBox* combo, sqlite3_stmt* l) {
        while (sqlite3_step(l) == SQLITE_ROW)
            combo->addItem(texto(l, 1), sqlite3_column_int64(l, 0));
        sqlite3_reset(l);
    }

    static int coluna(sqlite3_stmt* s, const QString& nome) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (nome.compare(QLatin1String(sqlite3_column_name(s, c)), Qt::CaseInsensitive) == 0)
                return c;
        qFatal("showcase: no column %s", qPrintable(nome));
    }
    static QString texto(sqlite3_stmt* s, int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, c)) : QString();
    }
    static QString data(sqlite3_stmt* s, int c) {
        const QString t = texto(s, c);
        return t.isEmpty() ? t
                           : QDate::fromString(t.left(10), Qt::ISODate)
                                 .toString(QStringLiteral("dd/MM/yyyy"));
    }
    void poe(QWidget* w) {
        grade_->addWidget(w, n_ / 4, n_ % 4);
        ++n_;
    }

    sqlite3* db_;
    QWidget painel_;
    QGridLayout* grade_;
    int n_ = 0;
    std::map<sqlite3_stmt*, Mostrador> mostradores_;
    std::map<sqlite3_stmt*, QTableWidget*> tabelas_;
    std::vector<sqlite3_stmt*> listasProprias_;
};

}  // namespace kdv::bench
