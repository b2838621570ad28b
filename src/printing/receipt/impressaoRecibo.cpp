#include "printing/receipt/impressaoRecibo.h"

#include "fileformat/registrosRecibo.h"
#include "fileformat/valoresControle.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "printing/receipt/leitorRecibo.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "printing/sheets/leiauteImpressao.h"
#include "store/criticas.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <exception>

namespace zovi {

namespace {

// "(DDD) number", without the parentheses when the DDD is empty.
QString Telefone(const QString &ddd, const QString &numero) {
    const QString codigo = ddd.trimmed();
    return codigo.isEmpty() ? numero.trimmed() : "(" + codigo + ") " + numero.trimmed();
}
constexpr double MargemRecibo = 7;
constexpr int LarguraNome = 70;
const QString FonteRecibo = "Courier New";
const QString TituloRepresentante = "DADOS DO REPRESENTANTE DA PESSOA JURÍDICA";

// Column positions of the value tables, set by the captions and read by the rows under them.
std::array<double, 6> ColunasRecibo{};
std::array<double, 5> AncorasRecibo{};

const TypeReciboIdentificacao &Id() {
    return RegReciboIdentificacao;
}

// A receipt amount: 15 characters with a decimal comma, read as pt-BR.
Moeda ValorDe(const ValorRecibo &valor) {
    return Moeda::DeTexto(valor.texto()).value_or(Moeda());
}

class Recibo {
public:
    explicit Recibo(PaginaImpressao &pagina) : p(pagina) {}

    void Imprime() {
        RotinaCorrente = "(Impressao_Recibo)";
        p.DefineFonte(FonteRecibo, 9);
        Bloco(&Recibo::CABECALHO);
        Bloco(&Recibo::Dados_Cadastrais);
        Bloco(&Recibo::Totalizacoes);
        Bloco(&Recibo::TextoRecibo);
        if (Id().In_Retificadora == "0")
            Bloco(&Recibo::ImprimeMulta);
        Bloco(&Recibo::Dados_Responsavel);
        RotinaCorrente = "(Impressao_Recibo)";
        QCoreApplication::processEvents();
    }

private:
    // A block ends silently at its first error; the printout goes on with the next.
    void Bloco(void (Recibo::*bloco)()) {
        try {
            (this->*bloco)();
        } catch (const ErroZovi &) {
        }
    }
    double Largura() const { return p.LarguraEscala(); }
    void Posicao(double passo, double coluna) {
        p.Y += passo;
        p.X = coluna;
    }
    void Regua() {
        p.X = 4;
        p.Y += 0.1;
        p.Linha(MargemRecibo, Largura() - 1, p.Y, 2);
        p.Y += 0.1;
        p.X = 0;
    }
    void ADireita(const QString &texto) {
        p.ImprimeEm(Largura() - p.LarguraTexto(texto) - 1, texto);
    }
    // Right edge of the text at the column; the line goes on.
    void AlinhaEm(double coluna, const QString &texto, bool terminaLinha = false) {
        p.ImprimeEm(coluna - p.LarguraTexto(texto), texto, terminaLinha);
    }
    void Centro(const QString &texto, double deslocamento) {
        p.ImprimeEm((Largura() - p.LarguraTexto(texto)) / 2 + deslocamento, texto);
    }
    void Margem(const QString &texto, bool terminaLinha = true) {
        p.ImprimeEm(MargemRecibo, texto, terminaLinha);
    }
    void Quarto() { Posicao(0.25, MargemRecibo); }
    QString Valor(const ValorRecibo &valor) const {
        return FormataMascara(QVariant::fromValue(ValorDe(valor)), Mascara::Valor);
    }
    QString Ano() const { return AnoDaSituacao(Id().In_Situacao_Declaracao); }

    void CABECALHO() {
        RotinaCorrente = "(CABECALHO)";
        if (ImpressaoCancelada)
            return;
        p.DefineTamanho(10);
        p.DefineNegrito(true);
        p.NovaLinha();
        Margem("MINISTÉRIO DA QUORELA", false);
        ADireita("RECIBO DE ENTREGA DA");
        Margem("SECRETARIA DA ORVENA", false);
        ADireita("QUINTAREL");
        Regua();
        p.Y += 0.4;
        const QString titulo = "ZOVI 2005";
        p.ImprimeEm((Largura() - p.LarguraTexto(titulo) + 5) / 2, titulo);
        p.Y += 0.4;
        Regua();
        p.DefineNegrito(false);
    }

    void Dados_Cadastrais() {
        RotinaCorrente = "(Dados_Cadastrais)";
        p.DefineTamanho(9);
        Posicao(0.1, MargemRecibo);
        Margem("CNPJ: " + FormataMascara(Id().Nu_CNPJ.texto(), Mascara::CNPJ));
        Posicao(0.1, MargemRecibo);
        const QString nome = Id().No_Nome_Empresarial.texto();
        int corte = 0;
        if (nome.trimmed().size() > LarguraNome)
            corte = int(nome.left(LarguraNome).lastIndexOf(' ')) + 1;
        if (corte > 0) {
            Margem("Nome Empresarial: " + nome.left(corte));
            Margem(QString(18, ' ') + nome.mid(corte).trimmed());
        } else {
            Margem("Nome Empresarial: " + nome.trimmed());
        }
        p.Y += 0.2;
        Regua();
    }

    void Totalizacoes() {
        RotinaCorrente = "(Totalizacoes)";
        const QString forma = Id().In_Forma_Tributacao;
        if (QStringList{"1", "2", "3", "4", "5", "8", "9"}.contains(forma)) {
            Bloco(&Recibo::Dados_Declaracao_Recibo);
            if (Id().In_IPI == "1")
                Bloco(&Recibo::ImprimeIPI);
        } else if (ImuneOuIsenta(forma)) {
            Bloco(&Recibo::Dados_Declaracao_Recibo);
            Bloco(&Recibo::Totalizacoes_II);
        }
    }

    void Caracteristica(const QString &item, const QString &flag, const QString &segundo = {}) {
        const TypeReciboIdentificacao &r = Id();
        const QString texto = TextoCaracteristicaDeclaracao(
            r.In_Forma_Tributacao, r.In_Qualificacao_PJ, item, flag, segundo);
        if (texto.isEmpty())
            return;
        Quarto();
        Margem(texto);
    }

    void LinhaIPI() {
        Quarto();
        Margem("Apuração e Informações de IPI no Período:  " + SimNao(Id().In_IPI));
    }

    void Dados_Declaracao_Recibo() {
        RotinaCorrente = "(Dados_Declaracao_Recibo)";
        const TypeReciboIdentificacao &r = Id();
        const QString forma = r.In_Forma_Tributacao;
        p.DefineTamanho(9);
        p.Y += 0.1;
        p.DefineNegrito(true);
        Centro("DADOS DA DECLARAÇÃO", 2);
        Regua();
        p.DefineNegrito(false);

        Quarto();
        Margem("Período:  " + FormataMascara(r.Da_Periodo_Inicial.texto() + Ano(), Mascara::Data) +
                   "  a  " + FormataMascara(r.Da_Periodo_Final.texto() + Ano(), Mascara::Data),
               false);
        ADireita("Ano-calendário:  " + Ano());
        if (r.In_Situacao_Declaracao == "1") {
            // Event 0, or a text that is no number, prints blank.
            const int evento = r.In_Evento.texto().toInt();
            Quarto();
            p.ImprimeEm(MargemRecibo,
                        "Situação Especial:  " + (evento == 0 ? QString() : NomeEvento(evento)),
                        false);
            ADireita("Data do Evento:  " + FormataMascara(r.Da_Evento.texto(), Mascara::Data));
        }
        Quarto();
        if (r.In_Retificadora == "1") {
            Margem("Declaração Retificadora:  SIM");
            Quarto();
            Margem("Número do Recibo da Declaração Retificada:  " +
                   FormataMascara(r.Nu_RecDecRetificada.texto(), Mascara::ReciboRetificada));
        } else {
            Margem("Declaração Retificadora:  NÃO");
        }
        p.NovaLinha();
        p.X = MargemRecibo;
        p.Imprime("Refis:  " + SimNao(r.In_Refis), FimImpressao::Zona);
        p.Imprime("Paes:  " + SimNao(r.In_Paes) + "   ", FimImpressao::Zona);
        if (r.In_RET == "1")
            p.Imprime("Optante RET:  SIM" + QString(10, ' '), FimImpressao::Zona);
        else if (r.In_RET == "2")
            p.Imprime("Optante RET:  NÃO" + QString(10, ' '), FimImpressao::Zona);
        ADireita("Ativos no Exterior:  " + SimNao(r.In_Ativo_Exterior));
        Quarto();
        Margem("Forma de Tributação do Lucro:  " + NomeFormaTributacao(forma, 1));
        Quarto();
        const QString qualificacao =
            TextoQualificacaoPJ(forma, r.In_Qualificacao_PJ, r.In_Tipo_Entidade_Imunes_Isentas, 0);
        if (r.In_Qualificacao_PJ == "3") {
            Margem(qualificacao.left(84));
            p.ImprimeEm(37, qualificacao.mid(84));
        } else {
            Margem(qualificacao);
        }
        if (forma == "4" || forma == "5") {
            Quarto();
            Margem(TextoTrimestresArbitramento(r.In_Trimestres_Arbitramento));
        }
        if (forma != "6" && forma != "7") {
            if (forma == "1" || forma == "4") {
                Quarto();
                Margem(QString("Apuração do IRPJ e da CSLL:  ") +
                       (r.In_Forma_Apuracao == "1" ? "Anual" : "Trimestral"));
            } else if (forma == "8" || forma == "9") {
                static const std::array<QString, 5> regimes = {
                    "", "° Trimestre Real-Estimativa", "° Trimestre Real-Trimestral",
                    "° Trimestre Presumido", "° Trimestre Arbitrado"};
                Quarto();
                p.ImprimeEm(MargemRecibo, "Apuração do IRPJ e da CSLL por trimestre: ", false);
                const QString codigos = r.In_Trimestres_Apuracao_IR_CSLL;
                for (int i = 0; i < codigos.size() && i < 4; ++i) {
                    const int codigo = codigos.mid(i, 1).toInt();
                    if (codigos[i] != '0' && codigo >= 1 && codigo <= 4)
                        p.ImprimeEm(46, QString::number(i + 1) + regimes[size_t(codigo)]);
                }
            }
            LinhaIPI();
            Caracteristica("6", r.In_PisPasepCofinsDiferenciadas);
            Caracteristica("5", r.In_Fundos_Clubes);
            Caracteristica("1", r.In_Oper_Exterior, r.In_Oper_Exterior_Pessoa);
            Caracteristica("4", r.In_Lucro_Exterior, r.In_Refis);
            Caracteristica("8", r.In_Isencao_Reducao, r.In_Refis);
            Caracteristica("2", r.In_Lucro_Inflacionario);
            Caracteristica("10", r.In_FinorFinamFunres);
            Caracteristica("3", r.In_Lucro_Exploracao);
            Caracteristica("9", r.In_AtivRural);
        } else {
            Quarto();
            const QString apuracao = r.In_Forma_Apuracao;
            Margem("Apuração da CSLL:  " + QString(apuracao == "1"   ? "Anual"
                                                   : apuracao == "2" ? "Trimestral"
                                                   : apuracao == "3" ? "Desobrigada"
                                                                     : ""));
            Quarto();
            if (r.In_Desenquadramento == "1")
                Margem("Desenquadramento:  Sim" + QString(10, ' ') +
                       "Data: " + FormataMascara(r.Da_Desenquadramento.texto(), Mascara::Data));
            else
                Margem("Desenquadramento:  NÃO");
            LinhaIPI();
            const QString tipo = r.In_Tipo_Entidade_Imunes_Isentas;
            const bool especial = EntidadeDeFundos(tipo);
            if (forma == "6" || !especial)
                Caracteristica("6", r.In_PisPasepCofinsDiferenciadas);
            else
                Caracteristica("5", r.In_Fundos_Clubes);
        }
        Quarto();
        Regua();
    }

    void Totalizacoes_II() {
        RotinaCorrente = "(Totalizacoes_II)";
        Bloco(&Recibo::ImprimeRET);
        Bloco(&Recibo::ImprimeCSLL_II);
        if (Id().In_Situacao_Declaracao == "0") {
            if (Id().In_Forma_Apuracao == "1")
                Bloco(&Recibo::ImprimePISPASEP_COFINS_IRCSLLESTIMATIVA);
            else
                Bloco(&Recibo::ImprimePISPASEP_COFINS);
        }
        if (Id().In_IPI == "1")
            Bloco(&Recibo::ImprimeIPI);
    }

    void ImprimeTrimestres() {
        RotinaCorrente = "(ImprimeTrimestres)";
        p.Y += 0.15;
        const double w = p.LarguraTexto(" º Trimestre");
        ColunasRecibo[4] = Largura() - w - 1;
        for (int q = 4; q >= 2; --q)
            ColunasRecibo[size_t(q - 1)] = ColunasRecibo[size_t(q)] - 7 - w;
        for (int q = 1; q <= 4; ++q)
            AncorasRecibo[size_t(q)] = ColunasRecibo[size_t(q)] - 2;
        for (int q = 1; q <= 4; ++q)
            p.ImprimeEm(ColunasRecibo[size_t(q)], QString::number(q) + "º Trimestre", q == 4);
    }

    // The four quarter values under their captions.
    void ValoresTrimestres(const QString &rotulo, const std::array<ValorRecibo, 4> &valores) {
        Margem(rotulo, false);
        for (int q = 1; q <= 4; ++q)
            AlinhaEm(ColunasRecibo[size_t(q)] + 11, Valor(valores[size_t(q - 1)]), q == 4);
    }

    void ImprimeRET() {
        RotinaCorrente = "(ImprimeRET)";
        const QString tipo = Id().In_Tipo_Entidade_Imunes_Isentas;
        if (!EntidadeComRET(tipo))
            return;
        p.Y += 0.1;
        p.DefineNegrito(true);
        Centro("IMPOSTO A PAGAR APURADO PELO RET ", 3);
        Regua();
        p.DefineNegrito(false);
        if (ImpressaoCancelada)
            return;
        Posicao(0.15, MargemRecibo);
        ImprimeTrimestres();
        Regua();
        ValoresTrimestres("Imposto a Pagar", RegReciboValores.RET);
        Regua();
    }

    void ImprimeCSLL_II() {
        RotinaCorrente = "(ImprimeCSLL_II)";
        const QString apuracao = Id().In_Forma_Apuracao;
        if (apuracao == "3")
            return;
        p.Y += 0.1;
        p.DefineNegrito(true);
        Centro(apuracao == "1" ? "CONTRIBUIÇÃO SOCIAL APURAÇÃO ANUAL"
                               : "CONTRIBUIÇÃO SOCIAL A PAGAR",
               3);
        Regua();
        p.DefineNegrito(false);
        if (ImpressaoCancelada)
            return;
        Posicao(0.15, MargemRecibo);
        const auto &csll = RegReciboValores.Trimestres[5];
        if (apuracao == "1") {
            Margem("CSLL a Pagar", false);
            ADireita(Valor(csll[3]));
        } else {
            ImprimeTrimestres();
            Regua();
            ValoresTrimestres("CSLL a Pagar", csll);
        }
        Regua();
    }

    QString Mes(int mes) const { return aMeses.value(mes).trimmed().left(3); }

    void ImprimePISPASEP_COFINS() {
        RotinaCorrente = "(ImprimePISPASEP_COFINS)";
        p.Y += 0.1;
        p.DefineTamanho(9);
        p.DefineNegrito(true);
        Centro("PIS/Pasep E Cofins", 0);
        Regua();
        p.DefineNegrito(false);
        if (ImpressaoCancelada)
            return;
        Posicao(0.15, MargemRecibo);
        Margem("MÊS", false);
        ColunasRecibo[2] = Largura() - p.LarguraTexto("Cofins a Pagar  ");
        ColunasRecibo[1] = std::round(Largura() / 2) - p.LarguraTexto("PIS/Pasep a Pagar");
        p.ImprimeEm(ColunasRecibo[1], "PIS/Pasep a Pagar", false);
        p.ImprimeEm(ColunasRecibo[2] + 1, "Cofins a Pagar  ");
        Regua();
        if (ImpressaoCancelada)
            return;
        p.Y += 0.15;
        for (int mes = 1; mes <= 12; ++mes) {
            Margem(Mes(mes), false);
            AlinhaEm(ColunasRecibo[1] + 16, Valor(RegReciboValores.Meses[0][size_t(mes - 1)]));
            ADireita(Valor(RegReciboValores.Meses[1][size_t(mes - 1)]));
            QCoreApplication::processEvents();
            if (ImpressaoCancelada)
                return;
        }
        Regua();
    }

    void ReguasEstimativa(const QString &titulo) {
        const double y = p.Y;
        p.Linha(MargemRecibo, p.LarguraTexto(titulo) + 20, y, 2);
        p.Linha(p.LarguraTexto(titulo) + 24, Largura() - 11, y, 2);
    }

    void ImprimeCabecEstimativa() {
        RotinaCorrente = "(ImprimeCabecEstimativa)";
        const int forma = Id().In_Forma_Tributacao.texto().toInt();
        p.DefineTamanho(9);
        p.DefineNegrito(true);
        p.Y += 0.1;
        const QString titulo =
            forma > 5 ? " CSLL - APURAÇÃO POR ESTIMATIVA" : "IR e CSLL - APURAÇÃO POR ESTIMATIVA";
        p.ImprimeEm(11, titulo, false);
        const QString pis = "    PIS/Pasep E Cofins    ";
        p.ImprimeEm(Largura() - p.LarguraTexto(pis) - 7, pis);
        p.Y += 0.5;
        ReguasEstimativa(titulo);
        p.DefineNegrito(false);
        if (ImpressaoCancelada)
            return;
        Posicao(0.15, MargemRecibo);
        Margem("MÊS", false);
        ColunasRecibo[4] = Largura() - p.LarguraTexto("  Cofins a Pagar   ");
        ColunasRecibo[3] = ColunasRecibo[4] - 5 - p.LarguraTexto("PIS/Pasep a Pagar");
        ColunasRecibo[2] = forma < 6 ? ColunasRecibo[3] - 5 - p.LarguraTexto("  CSLL a Pagar")
                                     : std::round(Largura() / 2) - p.LarguraTexto("  CSLL a Pagar");
        ColunasRecibo[1] = ColunasRecibo[2] - 5 - p.LarguraTexto("  IR a Pagar ");
        p.ImprimeEm(ColunasRecibo[1], forma > 5 ? QString(13, ' ') : "  IR a Pagar ", false);
        p.ImprimeEm(ColunasRecibo[2], "  CSLL a Pagar", false);
        p.ImprimeEm(ColunasRecibo[3], "PIS/Pasep a Pagar", false);
        ADireita("Cofins a Pagar");
        AncorasRecibo[1] = ColunasRecibo[1] - 5;
        AncorasRecibo[2] = ColunasRecibo[2] - 3;
        AncorasRecibo[3] = ColunasRecibo[3] - 1;
        AncorasRecibo[4] = ColunasRecibo[4];
        p.X = 0;
        p.Y += 0.5;
        ReguasEstimativa(titulo);
    }

    void ImprimePISPASEP_COFINS_IRCSLLESTIMATIVA() {
        RotinaCorrente = "(ImprimePISPASEP_COFINS_IRCSLLESTIMATIVA)";
        ImprimeCabecEstimativa();
        if (ImpressaoCancelada)
            return;
        const TypeReciboIdentificacao &r = Id();
        const bool comIR = r.In_Forma_Tributacao.texto().toInt() < 6;
        const bool comCSLL = r.In_Forma_Apuracao == "1";
        p.DefineTamanho(9);
        p.Y += 0.15;
        const auto &meses = RegReciboValores.Meses;
        for (int mes = 1; mes <= 12; ++mes) {
            const size_t m = size_t(mes - 1);
            Margem(Mes(mes), false);
            if (comIR)
                AlinhaEm(AncorasRecibo[1] + 16, Valor(meses[2][m]));
            if (comCSLL)
                AlinhaEm(AncorasRecibo[2] + 16, Valor(meses[3][m]));
            AlinhaEm(AncorasRecibo[3] + 16, Valor(meses[0][m]));
            AlinhaEm(AncorasRecibo[4] + 16, Valor(meses[1][m]), true);
            QCoreApplication::processEvents();
            if (ImpressaoCancelada)
                return;
        }
        Regua();
    }

    void ImprimeIPI() {
        RotinaCorrente = "(ImprimeIPI)";
        p.DefineTamanho(9);
        p.DefineNegrito(true);
        p.Y += 0.1;
        Centro("TOTAL DE IPI", 0);
        p.Y += 0.15;
        Regua();
        p.DefineNegrito(false);
        if (ImpressaoCancelada)
            return;
        Posicao(0.1, MargemRecibo);
        Margem("IPI a Pagar", false);
        ADireita(Valor(RegReciboValores.TotalIPI));
        Regua();
    }

    void TextoRecibo() {
        RotinaCorrente = "(TextoRecibo)";
        p.DefineFonte("Times New Roman", 9);
        Posicao(0.15, MargemRecibo);
        Margem("As informações prestadas na  ZOVI correspondem à expressão da verdade  "
               "(Decreto-lei n.º 2.124/84,  art. 5º e Lei nº 9.779/99, art. 16).");
        p.Y += 0.4;
        Regua();
        p.DefineFonte(FonteRecibo, 9);
    }

    void ImprimeMulta() {
        RotinaCorrente = "(ImprimeMulta)";
        static const Moeda Minimo = Moeda::DeInteiro(2500);
        static const Moeda Maximo = Moeda::DeInteiro(25000);
        p.DefineTamanho(9);
        Posicao(0.4, MargemRecibo);
        const Moeda base = ValorDe(RegReciboValores.BaseMulta);
        const QString valor = FormataMascara(QVariant::fromValue(base), "###,###,##0.00");
        const QString primeira =
            "Valor do imposto de renda informado na ZOVI para cálculo da multa "
            "por atraso na entrega da ";
        if (base <= Minimo) {
            Margem("Valor da Multa em caso de entrega da declaração fora do prazo: R$ 500,00.");
        } else if (base < Maximo) {
            Margem(primeira);
            Margem("declaração, caso apresentada fora do prazo R$ " + valor +
                   ", respeitado o valor mínimo de");
            Margem("R$ 500,00.");
        } else {
            Margem(primeira);
            Margem("declaração, caso apresentada fora do prazo: R$ " + valor);
        }
        p.Y += 0.75;
        Posicao(0.4, MargemRecibo);
        Regua();
    }

    void Dados_Responsavel() {
        RotinaCorrente = "(Dados_Responsavel)";
        const TypeReciboRepresentante &r = RegReciboRepresentante;
        p.DefineTamanho(9);
        p.Y += 0.1;
        p.DefineNegrito(true);
        Centro(TituloRepresentante, 2);
        Regua();
        p.DefineNegrito(false);
        p.Y += 0.2;
        Margem("Nome: " + r.No_Representante.texto());
        Margem("CPF: " + Mascarado(r.Nu_CPF_Representante.texto(), Mascara::CPF));
        Margem(
            "Telefone: " +
            Telefone(r.Nu_DDD_Telefone_Representante.texto(), r.Nu_Telefone_Representante.texto()) +
            "   Ramal: " + r.Nu_Ramal_Representante.texto().trimmed() + "   FAX: " +
            Telefone(r.Nu_DDD_Fax_Representante.texto(), r.Nu_Fax_Representante.texto()));
        Margem("Correio Eletrônico: " + r.No_Email_Representante.texto());
        p.Y += 0.2;
        p.DefineNegrito(true);
        Regua();

        const double t = p.Y + 1;
        const double l = Largura() - p.LarguraTexto(TituloRepresentante) - 3;
        p.LarguraTraco = 2;
        p.Caixa(l - 1, t, l - 1 + 37, t + 8.6);
        const bool comRecibo = !NumeroReciboTransmissao.isEmpty();
        const bool rec = NumeroReciboTransmissao.endsWith("REC");
        if (comRecibo) {
            if (rec) {
                const QString linha =
                    "Declaração recebida via Internet" +
                    (ComplementoRecepcao.isEmpty() ? QString() : " " + ComplementoRecepcao);
                p.Y = t + 2;
                p.ImprimeEm(ComplementoRecepcao.isEmpty() ? l + 3 : l, linha);
                p.Y = t + 3;
                p.ImprimeEm(l + 5, "pelo Agente Receptor QUIVRA");
            } else {
                p.Y = t + 2;
                p.ImprimeEm(l + 1, "Declaração recebida pelo Agente");
                p.Y = t + 3;
                p.ImprimeEm(l + 4, "Receptor " + AgenteReceptor + " no lote");
                p.Y = t + 4;
                const QString &lote = LoteRecepcao;
                p.ImprimeEm(l - 1, FormataMascara(lote.mid(0, 8), "@@@@/@@/@@") + " " +
                                       FormataMascara(lote.mid(8, 6), "@@:@@:@@") + " " +
                                       lote.mid(14, 7) + " " + lote.mid(21, 3) + " " +
                                       lote.mid(24, 4));
            }
        } else {
            Margem(" ");
        }
        if (ImpressaoCancelada)
            return;
        const QString numero = NumeroReciboDeclaracao(ValorControleHeader);
        if (!NIAssinante.trimmed().isEmpty()) {
            p.Y = t + 5;
            const QString ni = NIAssinante.trimmed();
            Margem("Essa declaração foi assinada com o certificado");
            Margem("digital do NI " +
                   FormataMascara(ni, ni.size() == 11 ? Mascara::CPF : Mascara::CNPJ));
            p.NovaLinha();
            p.NovaLinha();
            if (ImpressaoCancelada)
                return;
        }
        p.Y = t + 1;
        Margem("Atenção! Para retificar esta declaração será");
        p.Y = t + 2;
        Margem("         exigido este número de recibo:");
        p.Y = t + 3;
        Margem(QString(9, ' ') + FormataMascara(numero, Mascara::ReciboRetificada));
        p.Y = t + 9;
        Margem("Versão: " + FormataMascara(VersaoPrograma.left(2), "@.@"));
        if (comRecibo) {
            p.Y = t + 5;
            p.ImprimeEm(l + 6, "em " + DataRecepcao.mid(0, 2) + "/" + DataRecepcao.mid(2, 2) + "/" +
                                   DataRecepcao.mid(4, 4) + " às " + HoraRecepcao.mid(0, 2) + ":" +
                                   HoraRecepcao.mid(2, 2) + ":" + HoraRecepcao.mid(4, 2));
            // Labelled, so that it is not taken for the receipt number asked for a rectifying
            // declaration.
            p.Y = t + 6;
            p.ImprimeEm(l + 3.5,
                        "Nº de recepção: " +
                            FormataMascara(NumeroReciboTransmissao.left(10), "@@.@@.@@.@@.@@"));
        }
        p.Y = t + 9;
        p.ImprimeEm(l + 1, "Controle: " + FormataMascara(ValorControleHeader, "@@.@@.@@.@@.@@"));
    }

    PaginaImpressao &p;
};
} // namespace

void ImprimeRecibo(PaginaImpressao &pagina) {
    Recibo(pagina).Imprime();
}

void Impressao_Recibo(QPagedPaintDevice *dispositivo) {
    if (!dispositivo) {
        MostraCaixa("Não há impressora instalada.", Caixa::Critico, TituloAplicacao);
        return;
    }
    OperacaoCorrente = "Imprimir Recibo";
    RotinaCorrente = "(Impressao_Recibo)";
    try {
        PaginaImpressao pagina(*dispositivo);
        ImprimeRecibo(pagina);
        if (ImpressaoCancelada)
            pagina.Aborta();
        else
            pagina.Termina();
    } catch (const ErroZovi &erro) {
        // Reported once; the first error also cancels the printing.
        if (!ImpressaoCancelada) {
            ImpressaoCancelada = true;
            ExibeErro(erro.Numero, erro.Descricao);
        }
        PonteiroPadrao();
    }
}

} // namespace zovi
