#include "printing/paginaFicha.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/estadoFicha.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/textoErro.h"

#include <QVariant>

#include <cmath>
#include <exception>

namespace zovi {

namespace {
constexpr int LarguraTitulo = 81;
const QString AvisoPalavraLonga = "PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO";

QString Campo(const FormImpressao &form, const char *nome) {
    return form.RsDeclaracao.value(nome).toString();
}

// The title's last piece follows 12 blanks, 11 on these sheets.
int RecuoTitulo(const QString &ficha) {
    return ficha == "10" || ficha == "19" || ficha == "21" || ficha == "25" ? 11 : 12;
}

void ImprimeTitulo(PaginaImpressao &impressora, const QString &ficha, const QString &titulo) {
    if (titulo.size() <= LarguraTitulo) {
        impressora.ImprimeEm(MargemImpressao, titulo);
        return;
    }
    QString resto = titulo.trimmed();
    while (resto.size() > LarguraTitulo) {
        // The last blank at or before the 81st character; with none, the cut falls at 81.
        qsizetype corte = resto.lastIndexOf(' ', LarguraTitulo - 1) + 1;
        if (corte == 0)
            corte = LarguraTitulo;
        impressora.ImprimeEm(MargemImpressao, resto.left(corte));
        resto = resto.mid(corte).trimmed();
    }
    impressora.ImprimeEm(MargemImpressao, QString(RecuoTitulo(ficha), ' ') + resto);
}
} // namespace

void NovaLinhaImpressao(FormImpressao &form) {
    form.impressora->NovaLinha();
    form.impressora->X = MargemImpressao;
}

void AvancaLinhaImpressao(FormImpressao &form) {
    form.impressora->Y += 0.25;
    form.impressora->X = MargemImpressao;
}

void ImprimeADireitaFicha(FormImpressao &form, const QString &texto) {
    try {
        PaginaImpressao &impressora = *form.impressora;
        impressora.ImprimeEm(impressora.LarguraEscala() - impressora.LarguraTexto(texto) - 1,
                             texto);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ReguaFicha(FormImpressao &form) {
    PaginaImpressao &impressora = *form.impressora;
    impressora.LarguraTraco = 2;
    impressora.X += MargemImpressao;
    impressora.TracoRelativo(impressora.LarguraEscala() - 4, 0);
}

namespace {
// The page header of the sheet and title in the form, on a new page or the current one.
void ImprimeCabecalhoFicha(FormImpressao &form, bool novaPagina) {
    const QString &ficha = form.FichaCabecalho;
    try {
        PaginaImpressao &impressora = *form.impressora;
        if (novaPagina)
            impressora.NovaPagina();
        if (form.CancelaImpressao)
            return;
        impressora.DefineTamanho(9);
        impressora.DefineNegrito(false);
        if (ficha == "14A") {
            impressora.Y += 0.25;
            impressora.NovaLinha();
        } else {
            impressora.NovaLinha();
            impressora.NovaLinha();
        }
        ++form.PaginaImpressao;
        impressora.X = MargemImpressao;
        impressora.Imprime("CNPJ " +
                               FormataMascara(Campo(form, "Nu_CNPJ").trimmed(), Mascara::CNPJ),
                           FimImpressao::Zona);
        ImprimeADireitaFicha(form, "ZOVI " + AnoExercicio + "  Ano-Calendário " +
                                       AnoDaSituacao(Campo(form, "In_Situacao_Declaracao")) +
                                       "  Pag. " +
                                       FormataMascara(form.PaginaImpressao, Mascara::Inteiro));
        impressora.DefineTamanho(11);
        impressora.DefineNegrito(true);
        ReguaFicha(form);
        AvancaLinhaImpressao(form);
        ImprimeTitulo(impressora, ficha, form.TituloCabecalho);
        impressora.Y += 0.25;
        ReguaFicha(form);
        AvancaLinhaImpressao(form);
    } catch (...) {
        TrataErroImpressao(form);
    }
}
} // namespace

void ContinuaFicha(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha) {
    form.FichaCabecalho = ficha;
    form.TituloCabecalho = montagem.RegConfigFicha.No_Descricao_Impressao;
    form.CabecalhoColunas = {};
    if (form.impressora)
        form.impressora->AoPassarPagina = [&form] {
            ImprimeCabecalhoFicha(form, true);
            if (form.CabecalhoColunas && !form.CancelaImpressao)
                form.CabecalhoColunas();
        };
}

void Ident_Ficha(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha) {
    ContinuaFicha(montagem, form, ficha);
    ImprimeCabecalhoFicha(form, form.PaginaImpressao != 0);
}

void ImprimeCabecalhoDeclaracao(FormImpressao &form) {
    try {
        PaginaImpressao &impressora = *form.impressora;
        if (form.PaginaImpressao != 0)
            impressora.NovaPagina();
        impressora.NovaLinha();
        impressora.DefineTamanho(12);
        impressora.DefineNegrito(true);
        if (form.CancelaImpressao)
            return;
        impressora.ImprimeEm(MargemImpressao, "MINISTÉRIO DA QUORELA");
        impressora.ImprimeEm(MargemImpressao, "SECRETARIA DA ORVENA", false);
        ImprimeADireitaFicha(form, "QUINTAREL");
        impressora.Y += 0.25;
        ReguaFicha(form);
        AvancaLinhaImpressao(form);
        const QString titulo = "Z O V I  " + AnoExercicio;
        impressora.ImprimeEm((impressora.LarguraEscala() - impressora.LarguraTexto(titulo)) / 2 +
                                 MargemImpressao,
                             titulo);
        impressora.Y += 0.25;
        ReguaFicha(form);
        AvancaLinhaImpressao(form);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

int ImprimeTextoQuebrado(FormImpressao &form, double largura, const QString &texto, int coluna) {
    int linhas = 0;
    if (form.CancelaImpressao)
        return linhas;
    try {
        PaginaImpressao &impressora = *form.impressora;
        const int limite = static_cast<int>(std::round(largura));
        QString resto = texto;
        while (true) {
            ++linhas;
            if (largura >= resto.trimmed().size()) {
                impressora.ImprimeEm(coluna, resto.trimmed());
                break;
            }
            // Left-trimmed, then the last blank at or before the limit of the right-trimmed.
            qsizetype inicio = 0;
            while (inicio < resto.size() && resto[inicio].isSpace())
                ++inicio;
            resto = resto.mid(inicio);
            const QString aparado = resto.trimmed();
            int k = limite;
            while (k > 0 && (k > aparado.size() || aparado[k - 1] != ' '))
                --k;
            if (k == 0) {
                impressora.DefineNegrito(true);
                impressora.ImprimeEm(coluna, AvisoPalavraLonga);
                break;
            }
            impressora.ImprimeEm(coluna, resto.left(k));
            resto = resto.mid(k).trimmed();
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
    return linhas;
}

void TrataErroImpressao(FormImpressao &form) {
    if (std::current_exception()) {
        ++form.ErrosReportados;
        try {
            throw;
        } catch (const ErroZovi &erro) {
            MostraCaixa(erro.Numero == ErroImpressora
                            ? QString("Não foi possível imprimir, verifique a impressora.")
                            : TextoDoErro(erro.Numero, erro.Descricao),
                        Caixa::Critico, "Atenção!");
        } catch (const std::exception &erro) {
            MostraCaixa(QString::fromUtf8(erro.what()), Caixa::Critico, "Atenção!");
        }
    }
    PonteiroPadrao();
}

} // namespace zovi
