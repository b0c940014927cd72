#pragma once
// Sweeps a test runs over a window instead of one happy case:
//
// - cadaResposta: a question box run once per answer it offers, each on a fresh state, with a
//   check of what that answer does. The table must name every button the box offers and no
//   other, so an answer nobody tried shows as a failure of the table itself.
// - checagensEmPares: a chain of save checks run with two neighbouring checks broken together:
//   the first of the two must show its message alone, focus its control, and nothing may be
//   written. The last check also runs alone, so every check is seen as the one that speaks.
//
// Both step in front of the message service in force (the fixture's scripted boxes) for the
// duration of one step: the box under test is answered by the sweep, every other box goes on to
// the fixture's service, where the test scripts it as usual.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "tests/support/ScriptedDialogs.h"

namespace kdv::test {

struct Resposta {
    ui::MsgButton botao;
    std::function<void()> confere;    // what that answer must have done, checked after the step
    std::function<void()> roteiro{};  // scripts the boxes that follow this answer (optional)
};

struct Pergunta {
    ExpectedBox caixa;                // the question: its text, and what else the test knows
    std::function<void()> prepara;    // a fresh state, up to the moment before the step
    std::function<void()> passo;      // the operator's step that asks the question
    std::function<void()> encerra{};  // tears the state down after each answer (optional)
};

// Runs the step once per answer of the table; the question must be shown exactly once each time.
void cadaResposta(const Pergunta& pergunta, const QList<Resposta>& respostas);

struct Checagem {
    QString mensagem;                // the box the check shows when it fails
    std::function<void()> quebra;    // breaks this check on the fresh state, the others holding
    std::function<QWidget*()> foco;  // the control it focuses; null when it focuses none
};

struct Cadeia {
    std::function<void()> prepara;      // a fresh state on which every check passes
    std::function<void()> salva;        // the save (scripting its own questions)
    std::function<QWidget*()> focado;   // the control that has the focus after the save
    std::function<void()> nadaGravado;  // asserts that nothing was written
    std::function<void()> encerra{};    // tears the state down after each run (optional)
};

// Checks in the order the save runs them.
void checagensEmPares(const Cadeia& cadeia, const QList<Checagem>& checagens);

}  // namespace kdv::test
