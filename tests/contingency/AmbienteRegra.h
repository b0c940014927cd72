#pragma once

// What the rule window's tests share: an installation with a fresh embedded database, scripted
// boxes and modals, the clock held at 10/03/2026 10:00, operator 7 with the window's rights and
// an MDI area to open windows in; and small helpers for grids and buttons. Every box shown is
// held to the rule windows' known boxes.

#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "contingency/RegistraJanelas.h"
#include "contingency/UCadContingNew.h"
#include "contingency/uConContingencia.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/StringGrid.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/CaixasRegra.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

namespace kdv::test::regra {

inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
inline const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");

// The first column of the data rows ("" for the blank row).
inline QStringList nomes(const controls::StringGrid* g) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->cell(0, r);
    return l;
}

inline void seleciona(controls::StringGrid* g, const QStringList& quais) {
    g->unselectAllRows();
    for (int r = 1; r < g->rows(); ++r)
        if (quais.contains(g->cell(0, r)))
            g->setRowSelected(r, true);
}

template <class T = controls::StringGrid>
T* filho(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(QLatin1String(nome));
    if (!c)
        qFatal("no %s", nome);
    return c;
}

inline void clica(QWidget* w, const char* botao) {
    filho<QPushButton>(w, botao)->click();
    settle();
}

// A search opened from the rule window: a part of the rule's name, "&Pesquisar", and the first
// rule listed selected.
inline void pesquisaPorNome(ScriptedModalRunner& modais, TfrmCadContingencia* w,
                            const QString& nome) {
    modais.expect([nome](QDialog& d) {
        auto* p = qobject_cast<TfrmConContingencia*>(&d);
        if (!p)
            return int(QDialog::Rejected);
        p->show();
        p->edtNomeRegra->setText(nome);
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        QTest::mouseClick(p->pbSel, Qt::LeftButton);
        return p->result();
    });
    QTest::mouseClick(w->pbPesquisa, Qt::LeftButton);
    settle();
}

class AmbienteRegra {
protected:
    std::unique_ptr<TempInstallation> inst_;
    std::unique_ptr<FreshDatabase> db_;
    std::unique_ptr<ScriptedMessages> caixas_;
    std::unique_ptr<ScriptedModalRunner> modais_;
    std::unique_ptr<base::ManualClock> relogio_;
    std::unique_ptr<QMdiArea> area_;

    void exec(const QString& sql) const { db_->exec(sql); }
    QVariant valor(const QString& sql) const { return db_->value(sql); }
    // The rows with every null as an empty value, to compare with QVariant().
    QList<QVariantList> linhas(const QString& sql) const {
        QList<QVariantList> l = db_->rows(sql);
        for (QVariantList& r : l)
            for (QVariant& v : r)
                if (v.isNull())
                    v = QVariant();
        return l;
    }

    void confereCaixas() {
        QCOMPARE(caixas_->unexpected(), QStringList());
        QCOMPARE(caixas_->pending(), 0);
        QCOMPARE(modais_->unexpected(), QStringList());
    }

    // The rule window as the customer window opens it (module 20), on the given rule if any;
    // null when that rule is not listed.
    TfrmCadContingencia* abre(int cdCli, int regra) {
        forms::Form* f =
            forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        forms::setWindowField(f, "CdCliente", cdCli);
        forms::setWindowField(f, "CodModulo", 20);
        forms::callInicializa(f);
        settle();
        auto* w = qobject_cast<TfrmCadContingencia*>(f);
        if (regra > 0 && !w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {regra}))
            return nullptr;
        settle();
        return w;
    }

    // Rights 200004001 to 200004032 of the rule window, after the given ones.
    void preparaAmbiente(QStringList direitos = {}) {
        inst_ = std::make_unique<TempInstallation>();
        db_ = std::make_unique<FreshDatabase>();
        relogio_ = std::make_unique<base::ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        lib::setPausaBuscaID([](int) {});
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        for (int i = 1; i <= 32; ++i)
            direitos << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
        ListaDireitosAcesso() = direitos;
        contingency::registraJanelas();
        caixas_ = std::make_unique<CaixasConhecidas>(caixas_regra::lista());
        modais_ = std::make_unique<ScriptedModalRunner>();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1200, 900);
        area_->show();
        QApplication::setActiveWindow(area_.get());
        forms::MdiHost::attach(area_.get());
    }

    void desfazAmbiente() {
        area_.reset();
        settle();
        modais_.reset();
        caixas_.reset();
        relogio_.reset();
        db_.reset();
        inst_.reset();
    }
};

}  // namespace kdv::test::regra
