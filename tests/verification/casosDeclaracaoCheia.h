#pragma once

// Cases of the pending-issue checks over the fully filled declaration, which verifies without
// findings: each case spoils one value and names the findings it must make.

#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"

#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/tabelasDeclaracao.h"

#include <QSqlQuery>

#include <deque>
#include <functional>
#include <vector>

namespace zovi::teste {

// One case. `mudanca` holds SQL statements separated by ';', the declaration's key bound to each
// '?'; `achados` the findings in the order recorded, ';' between them, each
// "code|sheet|sequence text|line", then "|establishment" when the finding names one.
struct CasoCodigo {
    const char *mudanca;
    const char *achados;
};

class CasosDeclaracaoCheia : public TesteComBase {
protected:
    void SetUp() override { Prepara(PerfilCompleto(1)); }
    void TearDown() override {
        DefineMontagemIndiceFichas(montagemAnterior);
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }

    void Prepara(const QVariantMap &perfil) {
        TesteComBase::SetUp();
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        PreparaMotorFichas();
        CarregaTabelasFichas();
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        chave = CriaDeclaracaoCheia(perfil);
        CarregaDeclaracaoPorChave(chave);
        DefineRegistrosCorrentes(chave);
    }

    // Runs the check over `base` alone (no finding) and over each case on top of it; every
    // change is undone before the next run.
    void Confere(const std::function<void()> &verifica, const std::vector<CasoCodigo> &casos,
                 const char *base = "") {
        EXPECT_EQ(Roda(verifica, base, ""), "") << "base: " << base;
        for (const CasoCodigo &c : casos) {
            const QStringList esperados =
                QString::fromUtf8(c.achados).split(';', Qt::SkipEmptyParts);
            SCOPED_TRACE(c.mudanca);
            EXPECT_EQ(Roda(verifica, base, c.mudanca), Texto(esperados));
        }
    }

    // Keeps a text built for a case for the life of the test.
    const char *Guarda(const QString &texto) {
        return textos.emplace_back(texto.toUtf8()).constData();
    }

    qint64 chave = 0;

private:
    void Muda(const char *sql) {
        for (const QString &instrucao : QString::fromUtf8(sql).split(';', Qt::SkipEmptyParts))
            ExecutaComando(instrucao, QVariantList(instrucao.count('?'), chave));
    }

    std::string Roda(const std::function<void()> &verifica, const char *base, const char *mudanca) {
        QStringList achados;
        {
            Transacao desfeita; // never confirmed: the case's changes go with it
            Muda(base);
            Muda(mudanca);
            CarregaDeclaracaoPorChave(chave);
            ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
            verifica();
            QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, "
                                  "CO_ESTABELECIMENTO FROM ERRO_PENDENCIA WHERE "
                                  "In_Declaracao = ? ORDER BY rowid",
                                  {chave});
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < 4; ++i)
                    campos << q.value(i).toString();
                if (!q.value(4).toString().isEmpty())
                    campos << q.value(4).toString();
                achados << campos.join('|');
            }
        }
        CarregaDeclaracaoPorChave(chave);
        return Texto(achados);
    }

    static std::string Texto(const QStringList &achados) {
        return achados.isEmpty() ? std::string() : "\n" + achados.join('\n').toStdString() + "\n";
    }

    std::function<void()> montagemAnterior;
    std::deque<QByteArray> textos;
};

} // namespace zovi::teste
