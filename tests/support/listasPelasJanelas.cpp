#include "support/listasPelasJanelas.h"

#include "support/declaracaoCompleta.h"

#include "sheets/records/bensExterior.h"
#include "sheets/records/estabelecimentosIPI.h"
#include "sheets/records/operacoesExterior.h"
#include "sheets/records/participacoesExterior.h"
#include "sheets/records/planosRET.h"
#include "sheets/records/saldosIPI.h"
#include "sheets/records/socios.h"
#include "sheets/screens/windows/frmGenericoBound.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"

#include <QSqlRecord>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace zovi::teste {

namespace {

// The families of the declaration's own lists, in the order a user would go through them.
std::vector<std::unique_ptr<ListaRegistros>> FamiliasDaDeclaracao() {
    std::vector<std::unique_ptr<ListaRegistros>> familias;
    familias.push_back(std::make_unique<PlanosRET>());
    familias.push_back(std::make_unique<OperacoesExterior>("39"));
    familias.push_back(std::make_unique<OperacoesExterior>("41"));
    familias.push_back(std::make_unique<ParticipacoesExterior>());
    for (const QString &etiqueta :
         {SO_Rotinas::Etiqueta49, SO_Rotinas::Etiqueta50A, SO_Rotinas::Etiqueta50B})
        familias.push_back(std::make_unique<SO_Rotinas>(etiqueta));
    familias.push_back(std::make_unique<BensExterior>());
    return familias;
}

// Each establishment of the declaration made current in turn.
void PorEstabelecimento(qint64 chave, const std::function<void()> &passo) {
    for (const QSqlRecord &estabelecimento : EstabelecimentosDaDeclaracao(chave)) {
        CarregaEstabelecimentoCorrente(estabelecimento);
        passo();
    }
}

// Change and Ok on every row of the family, the values given typed first.
void ConfirmaCada(ListaRegistros &familia, QStringList &recusas,
                  const std::function<void(ListaRegistros &, int)> &digita = {}) {
    if (!familia.Carrega()) {
        recusas.append(familia.Ficha() + ": not loaded");
        return;
    }
    for (int linha = 0; linha < familia.Quantidade(); ++linha) {
        familia.IniciaAlteracao(linha);
        if (digita)
            digita(familia, linha);
        if (!familia.Grava()) {
            const auto &falha = familia.UltimaFalha();
            recusas.append(familia.Ficha() + " " + QString::number(linha + 1) + ": " +
                           (falha ? falha->codigo + " " + falha->campo : QString("store")));
            familia.Cancela();
        }
    }
}

// A balance typed in turn creditor, debtor, even and without movement.
void DigitaSaldo(ListaRegistros &saldos, int linha) {
    struct Saldo {
        const char *movimento;
        int anterior, debito, credito;
    };
    static const Saldo tipos[] = {
        {"1", 8000, 1000, 1000}, // -8.000,00 creditor
        {"1", 0, 5000, 200},     // 4.800,00 debtor
        {"1", 100, 300, 200},    // even
        {"2", 50, 0, 0},         // without movement: the carried balance a credit
    };
    const Saldo &s = tipos[linha % 4];
    saldos.DefineValor("In_Movimento", s.movimento);
    saldos.DefineMoeda("Linha_01", Moeda::DeInteiro(s.anterior));
    saldos.DefineMoeda("Linha_02", Moeda::DeInteiro(s.debito));
    saldos.DefineMoeda("Linha_03", Moeda::DeInteiro(s.credito));
}

// Each operation of sheet 39 or 41 made the one its sheet 40 or 42 hangs from, in turn.
void PorOperacao(qint64 chave, const QString &ficha, const std::function<void()> &passo) {
    qint64 &corrente = OperacaoEscolhida(ficha);
    QList<qint64> operacoes;
    PercorreConsulta("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
                     "In_Declaracao = ? AND In_Ficha = ? ORDER BY In_Seq_Ent_Sai",
                     {chave, ficha},
                     [&](const LinhaConsulta &q) { operacoes.append(q.value(0).toLongLong()); });
    for (const qint64 seq : operacoes) {
        corrente = seq;
        passo();
    }
    corrente = 0;
}

// The sheet's grid window (the one the tree opens), the step run on it and the window
// closed (which writes what its close writes); the grid's refusals, "sheet row: box" each.
void NaGrade(const QString &ficha, QStringList &recusas,
             const std::function<void(frmGenericoBound &, QStringList &)> &passo) {
    const QString fichaAnterior = FichaCorrente;
    FichaCorrente = ficha;
    {
        frmGenericoBound janela;
        if (!janela.Modelo()) {
            recusas.append(ficha + ": not loaded");
        } else {
            passo(janela, recusas);
        }
        janela.close();
    }
    FichaCorrente = fichaAnterior;
}

// The grid sheets, each in every context its rows hang from: sheets 32 to 35 under each
// establishment, 40 and 42 under each operation, 37, 51, 53 and 55 under the declaration. All
// in one transaction, for speed, each write in a savepoint of its own as if alone.
void PorGrade(qint64 chave, QStringList &recusas,
              const std::function<void(frmGenericoBound &, QStringList &)> &passo) {
    Transacao transacao(BaseDados, Transacao::Etapas::Isoladas);
    PorEstabelecimento(chave, [&] {
        for (const QString ficha : {"32", "33", "34", "35"})
            NaGrade(ficha, recusas, passo);
    });
    PorOperacao(chave, "39", [&] { NaGrade("40", recusas, passo); });
    PorOperacao(chave, "41", [&] { NaGrade("42", recusas, passo); });
    for (const QString ficha : {"37", "51", "53", "55"})
        NaGrade(ficha, recusas, passo);
    transacao.Confirma();
}

// Every stored row of the grid changed and left as a user does: each cell it lets the user
// type typed again as it shows (the cell's check), then the row written as leaving it writes
// it (the window's check before the write, the write).
void ConfirmaGrade(frmGenericoBound &janela, QStringList &recusas) {
    ModeloBound &modelo = *janela.Modelo();
    for (int linha = 0; linha < modelo.Registros(); ++linha) {
        const QString onde = modelo.Config().Sheet() + " " + QString::number(linha + 1);
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
            const QModelIndex celula = modelo.index(linha, coluna);
            if (!(modelo.flags(celula) & Qt::ItemIsEditable))
                continue;
            janela.Grid1->setCurrentIndex(celula);
            if (!modelo.setData(celula, modelo.Texto(linha, coluna)))
                recusas.append(onde + ": cell " + modelo.Config().Colunas[coluna].campo + " \"" +
                               modelo.Texto(linha, coluna) + "\"");
        }
        if (modelo.GravaLinha() == ModeloBound::Gravacao::Recusada) {
            recusas.append(onde + ": not written");
            modelo.CancelaEdicao();
        }
    }
}

// Every row of the grid deleted through its Excluir, answered Yes.
void EsvaziaGrade(frmGenericoBound &janela, QStringList &restantes) {
    ModeloBound &modelo = *janela.Modelo();
    for (int vezes = modelo.Registros(); vezes > 0 && modelo.Registros() > 0; --vezes) {
        janela.Grid1->setCurrentIndex(modelo.index(0, modelo.Config().ColunaDoCampo("N") + 1));
        janela.Bound_Exclui_Registro();
    }
    if (modelo.Registros() > 0)
        restantes.append(modelo.Config().Sheet() + ": " + QString::number(modelo.Registros()));
}

} // namespace

QStringList ConfirmaListasPelasJanelas(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    QStringList recusas;
    EstabelecimentosIPI estabelecimentos;
    ConfirmaCada(estabelecimentos, recusas);
    PorEstabelecimento(chave, [&] {
        SaldosIPI saldos;
        ConfirmaCada(saldos, recusas, DigitaSaldo);
    });
    for (const auto &familia : FamiliasDaDeclaracao())
        ConfirmaCada(*familia, recusas);
    PorGrade(chave, recusas, ConfirmaGrade);
    return recusas;
}

QStringList EsvaziaListasPelasJanelas(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    QStringList restantes;
    const auto esvazia = [&](ListaRegistros &familia) {
        if (!familia.Carrega())
            restantes.append(familia.Ficha() + ": not loaded");
        while (familia.Quantidade() > 0 && familia.Exclui(0)) {
        }
        if (familia.Quantidade() > 0)
            restantes.append(familia.Ficha() + ": " + QString::number(familia.Quantidade()));
    };
    PorGrade(chave, restantes, EsvaziaGrade);
    for (const auto &familia : FamiliasDaDeclaracao())
        esvazia(*familia);
    PorEstabelecimento(chave, [&] {
        SaldosIPI saldos;
        esvazia(saldos);
    });
    EstabelecimentosIPI estabelecimentos;
    esvazia(estabelecimentos);
    return restantes;
}

} // namespace zovi::teste
