// The texts an operator reads on a window, looked up by where they are: the title bar (""), a
// grid's shown column titles, a menu's items (without their shortcut marks), a page control's tab
// captions, a button's or a label's text (by object name), a control's hint ("dica:" + its object
// name: the long part shown as the status text, or its tool tip when it has only that), the label
// that stands before a field ("rotulo:" + the field's object name), every group box title
// ("grupos") or every label text ("rotulos"). Used by the tests that pin captions and column titles
// window by window.

#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

namespace kdv::test {

inline QStringList textosJanela(const QWidget* w, const QString& onde) {
    QStringList r;
    if (onde.isEmpty())
        return {w->windowTitle()};
    if (onde == QLatin1String("grupos")) {
        for (const QGroupBox* g : w->findChildren<QGroupBox*>())
            r << g->title();
        return r;
    }
    if (onde == QLatin1String("rotulos")) {
        for (const QLabel* l : w->findChildren<QLabel*>())
            r << l->text();
        return r;
    }
    if (onde.startsWith(QLatin1String("dica:"))) {
        const QWidget* c = w->findChild<QWidget*>(onde.mid(5));
        if (!c)
            return {QStringLiteral("<no widget named %1>").arg(onde.mid(5))};
        return {c->statusTip().isEmpty() ? c->toolTip() : c->statusTip()};
    }
    if (onde.startsWith(QLatin1String("rotulo:"))) {
        const QWidget* campo = w->findChild<QWidget*>(onde.mid(7));
        const QWidget* pai = campo ? campo->parentWidget() : nullptr;
        const QLayout* raiz = pai ? pai->layout() : nullptr;
        QList<const QLayout*> pendentes{raiz};
        while (!pendentes.isEmpty()) {
            const QLayout* l = pendentes.takeFirst();
            if (!l)
                continue;
            const int i = l->indexOf(campo);
            if (const auto* f = qobject_cast<const QFormLayout*>(l); f && i >= 0) {
                if (const auto* r =
                        qobject_cast<const QLabel*>(f->labelForField(const_cast<QWidget*>(campo))))
                    return {r->text()};
            } else if (const auto* g = qobject_cast<const QGridLayout*>(l); g && i >= 0) {
                int linha = 0, coluna = 0, a = 0, b = 0;
                const_cast<QGridLayout*>(g)->getItemPosition(i, &linha, &coluna, &a, &b);
                const QLayoutItem* antes =
                    coluna > 0 ? g->itemAtPosition(linha, coluna - 1) : nullptr;
                if (const auto* r = antes ? qobject_cast<const QLabel*>(antes->widget()) : nullptr)
                    return {r->text()};
            } else if (i > 0) {
                if (const auto* r = qobject_cast<const QLabel*>(l->itemAt(i - 1)->widget()))
                    return {r->text()};
            }
            for (int k = 0; k < l->count(); ++k)
                if (QLayoutItem* it = l->itemAt(k); it && it->layout())
                    pendentes << it->layout();
        }
        return {QStringLiteral("<no label before %1>").arg(onde.mid(7))};
    }
    const QObject* o = w->findChild<QObject*>(onde);
    if (const auto* g = qobject_cast<const QAbstractItemView*>(o)) {
        const QAbstractItemModel* m = g->model();
        const auto* tabela = qobject_cast<const QTableView*>(g);
        for (int c = 0; c < m->columnCount(); ++c)
            if (!tabela || !tabela->isColumnHidden(c))
                r << m->headerData(c, Qt::Horizontal).toString();
    } else if (const auto* menu = qobject_cast<const QMenu*>(o)) {
        for (const QAction* a : menu->actions())
            r << QString(a->text()).remove(u'&');
    } else if (const auto* t = qobject_cast<const QTabWidget*>(o)) {
        for (int i = 0; i < t->count(); ++i)
            r << t->tabText(i);
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
        r << b->text();
    } else if (const auto* l = qobject_cast<const QLabel*>(o)) {
        r << l->text();
    } else {
        r << QStringLiteral("<no widget named %1>").arg(onde);
    }
    return r;
}

// The title bar, a grid, tabs, a button or a label must read exactly `esperado`; for "grupos"
// and "rotulos" every text of `esperado` must be among the window's (other texts may stand).
inline bool confereTextosJanela(const QWidget* w, const QString& onde, const QStringList& esperado,
                                QString* falta) {
    const QStringList lidos = textosJanela(w, onde);
    if (onde == QLatin1String("grupos") || onde == QLatin1String("rotulos")) {
        for (const QString& e : esperado)
            if (!lidos.contains(e)) {
                *falta = QStringLiteral("missing \"%1\" among: %2").arg(e, lidos.join(" | "));
                return false;
            }
        return true;
    }
    if (lidos == esperado)
        return true;
    *falta = QStringLiteral("read: %1\nexpected: %2").arg(lidos.join(" | "), esperado.join(" | "));
    return false;
}

}  // namespace kdv::test

#define KDV_COMPARE_TEXTS(janela, onde, esperado)                                       \
    do {                                                                                \
        QString falta_;                                                                 \
        QVERIFY2(kdv::test::confereTextosJanela((janela), (onde), (esperado), &falta_), \
                 qPrintable(falta_));                                                   \
    } while (false)
