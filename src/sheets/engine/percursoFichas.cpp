#include "sheets/engine/percursoFichas.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/tabelaFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"
#include "store/textoErro.h"

#include <QSqlRecord>

namespace zovi {

namespace {

// Runs the walk's work on one sheet; a fault is shown and ends only this sheet, unless it took the
// walk's transaction with it, which ends the walk. False after a fault.
bool NaFicha(const QString &ficha, const std::function<void()> &trabalho) {
    try {
        trabalho();
        return true;
    } catch (const ErroZovi &erro) {
        if (TransacaoAbandonada())
            throw;
        MostraCaixa(TextoDoErro(erro.Numero, QString::number(erro.Numero) + " - " + erro.Descricao +
                                                 "\n(" + ficha + ")"),
                    Caixa::Ok, TituloAplicacao);
        return false;
    }
}

using TrataFicha = std::function<void(FichaEmMontagem &, const QString &)>;

// Builds one sheet into a value of its own and hands it on.
bool MontaETrata(const QString &ficha, const TrataFicha &trata) {
    return NaFicha(ficha, [&] {
        FichaEmMontagem montagem;
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        if (montagem.FichaCarregada == ficha)
            trata(montagem, ficha);
    });
}

// A calculated sheet that the verification does not build: when sheets it depends on were saved
// after it, they are rebuilt and then the sheet, as opening it would do, so that what is
// checked and written is what a recalculation gives. Sheets 30, 31 and 57 depend on no other
// sheet: nothing is rebuilt for them.
bool AtualizaSeFontesMudaram(const QString &ficha) {
    return NaFicha(ficha, [&] {
        if (ReconstroiFichasMarcadas(ficha)) {
            FichaEmMontagem montagem;
            Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        }
    });
}

} // namespace

bool FichaDoPercurso(const QString &ficha, PercursoFichas percurso) {
    const PerfilFicha perfil = PerfilDaFicha(ficha);
    return percurso == PercursoFichas::Verificacao ? perfil.naVerificacao : perfil.noRecalculo;
}

bool PercorreFichas(PercursoFichas percurso, const TrataFicha &trata,
                    const std::function<void(int feitas, int total)> &avanca) {
    const QVariantList declaracao = {RegDeclaracao.In_Declaracao};
    int total = 0;
    for (const auto &entrada : IndiceFichas) {
        if (entrada[IndiceFicha::Ficha].isEmpty())
            break;
        total += FichaDoPercurso(entrada[IndiceFicha::Ficha], percurso) ? 1 : 0;
    }
    int feitas = 0;
    bool semFalhas = true;
    for (const auto &entrada : IndiceFichas) {
        const QString ficha = entrada[IndiceFicha::Ficha];
        if (ficha.isEmpty())
            break;
        if (!FichaDoPercurso(ficha, percurso)) {
            if (FichaDoPercurso(ficha, PercursoFichas::Recalculo))
                semFalhas = AtualizaSeFontesMudaram(ficha) && semFalhas;
            continue;
        }
        const RegistroPai pai = PerfilDaFicha(ficha).pai;
        // The statements stay prepared from one walk to the next.
        if (pai == RegistroPai::Estabelecimento) {
            static const QString estabelecimentos =
                "SELECT " + ColunasEstabelecimentoCorrente() +
                " FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? ORDER BY "
                "In_Seq_Estabelecimento";
            PercorreConsulta(estabelecimentos, declaracao, [&](const LinhaConsulta &q) {
                CarregaEstabelecimentoCorrente(q);
                semFalhas = MontaETrata(ficha, trata) && semFalhas;
            });
            LimpaEstabelecimentoCorrente();
        } else if (pai == RegistroPai::Empresa) {
            PercorreConsulta("SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR "
                             "WHERE In_Declaracao = ? ORDER BY In_Seq_Empresa",
                             declaracao, [&](const LinhaConsulta &q) {
                                 SeqEmpresaCorrente = q.value(0).toLongLong();
                                 semFalhas = MontaETrata(ficha, trata) && semFalhas;
                             });
        } else {
            semFalhas = MontaETrata(ficha, trata) && semFalhas;
        }
        if (avanca)
            avanca(++feitas, total);
    }
    return semFalhas;
}

void PreparaFichasDoPercurso() {
    for (const auto &entrada : std::as_const(IndiceFichas)) {
        const QString &ficha = entrada[IndiceFicha::Ficha];
        if (ficha.isEmpty())
            break;
        if (!FichaDoPercurso(ficha, PercursoFichas::Recalculo))
            continue;
        try {
            PreparaConsulta(TabelaFichaDe(entrada[IndiceFicha::Tabela])->consulta);
            LinhasDoDicionario(ficha, ApresentacaoTela);
        } catch (const ErroZovi &) {
        }
    }
}

} // namespace zovi
