#pragma once

#include "support/baseTeste.h"

#include "declarations/existenciaDeclaracao.h"
#include "declarations/novaDeclaracao.h"
#include "shell/estadoComandos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/regNova.h"
#include "support/textoLegivel.h"

#include <memory>
#include <ostream>

namespace zovi::teste {

inline const QString CNPJValido = "1122233381"; // 11.222.333/0001-81
inline const QString ReciboValido = "123456789001";

// One box as the user saw it.
struct CaixaVista {
    QString texto;
    int estilo;
    bool operator==(const CaixaVista &) const = default;
};

inline void PrintTo(const CaixaVista &c, std::ostream *saida) {
    *saida << c.estilo << " \"" << c.texto.toStdString() << '"';
}

// The box a coded message shows.
inline CaixaVista Mensagem(const char *codigo, int estilo, const QVariant &p1 = {},
                           const QVariant &p2 = {}) {
    return {MontaTextoMensagem(TextoMensagem(codigo), p1, p2), estilo};
}

// A fresh database with this edition's years and RegNova as the program leaves it.
class TesteNova : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        RegNova = TypeNova();
        DeclaracaoCriada = false;
        aNovaResumo = {};
    }

    QList<CaixaVista> Caixas() const {
        QList<CaixaVista> vistas;
        for (const auto &c : caixa.exibidas)
            vistas.append({c.texto, c.estilo});
        return vistas;
    }
};

// The rules of the dialog, driven as the dialog drives them.
class TesteRegrasNova : public TesteNova {
protected:
    void SetUp() override {
        TesteNova::SetUp();
        nova = std::make_unique<NovaDeclaracao>();
    }
    void TearDown() override {
        nova.reset();
        TesteNova::TearDown();
    }

    // Each types the whole value and leaves the field for another field; true when the field
    // keeps the focus.
    bool CNPJ(const QString &valor) {
        nova->DigitaCNPJ(valor);
        return nova->SaiCNPJ(DestinoFoco::Campo);
    }
    bool Inicio(const QString &valor) {
        nova->DigitaPeriodoInicial(valor);
        return nova->SaiPeriodoInicial(DestinoFoco::Campo);
    }
    bool Evento(const QString &valor) {
        nova->DigitaDataEvento(valor);
        return nova->SaiDataEvento(DestinoFoco::Campo);
    }
    bool Desenquadramento(const QString &valor) {
        nova->DigitaDataDesenquadramento(valor);
        return nova->SaiDataDesenquadramento(DestinoFoco::Campo);
    }
    bool Recibo(const QString &valor) {
        nova->DigitaRecibo(valor);
        return nova->SaiRecibo(DestinoFoco::Campo);
    }

    // A normal declaration of the whole year for the valid CNPJ, with a form of taxation.
    void AnoInteiro(const QString &forma) {
        CNPJ(CNPJValido);
        Inicio("0101");
        nova->AlteraFormaTributacao(forma);
    }
    // A special-situation declaration from 01/01 to the event date.
    void SituacaoEspecial(const QString &evento, const QString &forma) {
        CNPJ(CNPJValido);
        nova->SelecionaAno(OpcaoAnoExercicio);
        nova->AlteraSituacaoEspecial("1");
        Inicio("0101");
        Evento(evento);
        nova->AlteraFormaTributacao(forma);
    }

    // The codes a list offers, in its order.
    static QStringList Codigos(ControleDados &lista, const QString &coluna) {
        QStringList codigos;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            codigos.append(lista.record(linha).value(coluna).toString());
        return codigos;
    }
    QStringList CodigosTrimestre(int trimestre) {
        return Codigos(nova->ListaApuracaoTrimestre(trimestre), "In_Apuracao_Trimestre");
    }

    std::unique_ptr<NovaDeclaracao> nova;
};

} // namespace zovi::teste
