#pragma once

#include "platform/progresso.h"

#include <QString>

#include <functional>
#include <vector>

namespace zovi {

// When a step of the verification examines anything, by the declaration's situation and form
// of taxation; a step that runs may still find its sheet absent and do nothing.
enum class CondicaoPasso {
    Sempre,
    SituacaoNormal,          // In_Situacao_Declaracao "0"
    SituacaoEspecial,        // In_Situacao_Declaracao "1"
    SituacaoNormalTributada, // situation "0", In_Forma_Tributacao neither "6" nor "7"
};

// One step of the checks: its routine (empty until that check exists), when it runs and, for a
// step made of steps of its own (which moves the bar from 0 to 100 by them), how many it runs.
struct PassoVerificacao {
    QString nome;
    std::function<void(Progresso &)> verifica;
    CondicaoPasso condicao = CondicaoPasso::Sempre;
    std::function<int()> partes; // one step when empty
};

// The checks in the order the verification runs them. The table is the program's; tests may
// replace a step's routine and put it back.
std::vector<PassoVerificacao> &PassosVerificacao();

// True when the step examines the open declaration (RegDeclaracao).
bool PassoAplicavel(CondicaoPasso condicao);

} // namespace zovi
