#pragma once

#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "shell/estadoComandos.h"
#include "store/ambiente.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "support/textoLegivel.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QWidget>

#include <ostream>

namespace zovi::teste {

using Campos = QList<QPair<QString, QVariant>>;

// Records what the sheets ask of the shell.
class AmbienteGravado : public AmbienteShell {
public:
    void HabilitaAmbiente(bool habilita) override {
        habilitado = habilita;
        chamadas.append(habilita);
    }
    void DevolveFocoPasta() override {}
    bool habilitado = true;
    QList<bool> chamadas;
};

// A registration sheet under test: the declaration's years, editing mode, a shell that records
// its state, and helpers for declarations and the boxes shown.
class TesteCadastro : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        ModoPrograma = ModoEdicao;
        MensagemHabilitada = true;
        ModoDS.clear();
        DefineAmbienteShell(&ambiente);
    }
    void TearDown() override {
        DefineAmbienteShell(nullptr);
        ModoDS.clear();
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }

    // A DECLARACAO row with the given columns, made the current declaration.
    qint64 CriaDeclaracao(const Campos &campos) {
        const qint64 chave = InsereDeclaracao();
        for (const auto &[coluna, valor] : campos)
            Executa("UPDATE DECLARACAO SET " + NomeColuna("DECLARACAO", coluna) +
                        " = ? WHERE In_Declaracao = ?",
                    {valor, chave});
        CarregaCorrente(chave);
        return chave;
    }
    static void CarregaCorrente(qint64 chave) {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        q.next();
        CarregaDeclaracaoCorrente(q.record());
    }
    static QVariant Coluna(const QString &tabela, const QString &coluna, qint64 chave) {
        return ValorUnico("SELECT " + NomeColuna(tabela, coluna) + " FROM " + NomeTabela(tabela) +
                              " WHERE In_Declaracao = ?",
                          {chave});
    }

    // The codes of the boxes shown, in order, recognised by their texts.
    QStringList CodigosMostrados(const QStringList &candidatos) const {
        QStringList codigos;
        for (const auto &exibida : caixa.exibidas) {
            QString codigo = "?";
            for (const QString &c : candidatos)
                if (exibida.texto == MontaTextoMensagem(TextoMensagem(c)))
                    codigo = c;
            codigos.append(codigo);
        }
        return codigos;
    }

    static void Ativa(QWidget &janela) {
        janela.show();
        QApplication::setActiveWindow(&janela);
    }

    AmbienteGravado ambiente;
};

} // namespace zovi::teste
