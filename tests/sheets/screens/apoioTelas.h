#pragma once

#include "sheets/engine/apoioMotor.h"
#include "support/gradeFalsa.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/mascarasLinhas.h"
#include "sheets/screens/celulasGrade.h"
#include "sheets/screens/estadoGrade.h"
#include "store/ambiente.h"

#include <QList>
#include <QPair>

namespace zovi::teste {

// One line of a sheet made up by a test: its capture type, value kind and display mask in
// value column 1.
struct LinhaSintetica {
    int captacao;
    QString tipoValor;
    QString mascara;
    QString simbolo = {};
};

const QString MascaraMoeda = "###,###,###,##0.#0";

// Puts a one-column, one-period sheet of those lines into the value, as a build would.
inline void MontaFichaSintetica(FichaEmMontagem &montagem, const QList<LinhaSintetica> &linhas,
                                const QString &ficha = "09A") {
    FichaCorrente = ficha;
    montagem.LinhasFicha.clear();
    for (auto &l : montagem.aListasLinhas)
        l = ListasColuna();
    montagem.QtdColunasValor = 1;
    montagem.TipoPeriodo = "A";
    montagem.RegConfigFicha = TypeConfigFicha();
    montagem.RegConfigFicha.Nu_Ficha = ficha;
    montagem.RegConfigFicha.Nu_Max_Colunas = 2;
    montagem.RegConfigFicha.Nu_Max_Linhas = linhas.size();
    montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1 = 2;
    montagem.RegConfigFicha.Nu_Ult_Col_Captacaocol1 = 2;
    montagem.ArrayGrid.Limpa();
    montagem.ArrayGrid.Redimensiona(linhas.size(), 3);
    for (int i = 0; i < linhas.size(); ++i) {
        LinhaFicha linha;
        linha.linhaCorrida = i + 1;
        linha.item = i + 1;
        linha.descricao = "Linha " + QString::number(i + 1);
        linha.simbolo = linhas[i].simbolo;
        ColunaLinha &col = linha.Coluna(1);
        col.captacao = linhas[i].captacao;
        col.tipoValor = linhas[i].tipoValor;
        col.mascaraExibicao = col.mascaraEntrada = linhas[i].mascara;
        Analisa_Mascara(col.mascaraExibicao, col.tamanho, col.decimais, col.mascaraLimpa);
        montagem.LinhasFicha.append(linha);
        IncluiNasListas(montagem.ListasDaColuna(1), i, col.captacao);
        montagem.ArrayGrid(i, 0) = linha.descricao;
        montagem.ArrayGrid(i, 1) = linha.simbolo;
    }
    montagem.GridPronto = true;
}

// The text of a coded message as the box shows it.
inline QString Mensagem(const QString &codigo, const QVariant &p1 = {}) {
    return MontaTextoMensagem(TextoMensagem(codigo), p1);
}

// Records the nodes a sheet selects again in the tree of sheets; the shell's environment while
// it lives.
class ArvoreGravada : public AmbienteShell {
public:
    ArvoreGravada() { DefineAmbienteShell(this); }
    ~ArvoreGravada() override { DefineAmbienteShell(nullptr); }
    ArvoreGravada(const ArvoreGravada &) = delete;
    ArvoreGravada &operator=(const ArvoreGravada &) = delete;
    void HabilitaAmbiente(bool) override {}
    void DevolveFocoPasta() override {}
    void SelecionaNoPasta(int pasta, int no) override { selecoes.append({pasta, no}); }
    QList<QPair<int, int>> selecoes;
};

class TesteTelas : public TesteMotor {
protected:
    void TearDown() override {
        DefineRecalculoColuna({});
        TesteMotor::TearDown();
    }
};

// The grid workers on a fake grid over a sheet.
class TesteGrade : public TesteTelas {
protected:
    // The sheet the fake grid shows.
    FichaEmMontagem montagem;
    GradeFalsa grade{montagem};
};

} // namespace zovi::teste
