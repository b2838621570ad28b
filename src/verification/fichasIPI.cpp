#include "verification/fichasIPI.h"

#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesLegais.h"
#include "verification/validacoesTexto.h"
#include "verification/verificacao.h"

#include <QHash>
#include <QSqlQuery>

#include <array>

namespace zovi {

namespace {
const QString TabelaSaldo = "IPI_APURACAO_SALDO";
const QString TabelaCreditos = "IPI_CREDITOS_DEBITOS";
const QString TabelaRemetentes = "IPI_REMETENTE_DESTINATARIO_MERC_INS";
const QString TabelaMercadorias = "IPI_ENTRADAS_SAIDAS_MERC_INS";

QString Texto(const QSqlRecord &registro, const QString &campo) {
    const QVariant valor = registro.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}
Moeda Valor(const QSqlRecord &registro, const QString &campo) {
    return Moeda::DeVariant(registro.value(campo));
}
QString MMDD(const QString &data) {
    return data.mid(2, 2) + data.left(2);
}
bool Normal() {
    return RegDeclaracao.In_Situacao_Declaracao == "0";
}

// A finding of the establishment under examination.
void Grava(const QString &codigo, const QString &ficha, const QString &sequencia = {},
           int linha = 0) {
    GravaPendencia(codigo, ficha, sequencia, linha, 0, {}, RotuloEstabelecimento);
}

Moeda SomaEstabelecimento(const QString &tabela, const QString &expressao, const QString &ficha) {
    if (ficha.isEmpty())
        return SomaCamposTabela(tabela, expressao, "In_Seq_Estabelecimento = ?",
                                {SeqEstabelecimentoVerificado});
    return SomaCamposTabela(tabela, expressao, "In_Seq_Estabelecimento = ? AND In_Ficha = ?",
                            {SeqEstabelecimentoVerificado, ficha});
}
// C: what the credit (30) or debit (31) sheet holds in its columns 1 and 2.
Moeda TotalCreditosDebitos(const QString &ficha) {
    return SomaCamposTabela(TabelaCreditos, "Linha_01 + Linha_02 + Linha_07 + Linha_08",
                            "In_Seq_Estabelecimento = ? AND In_Ficha = ? AND "
                            "(In_Coluna = 1 OR In_Coluna = 2)",
                            {SeqEstabelecimentoVerificado, ficha});
}

// Months 1 to 12 by kind: 1 to 3 the ten-day periods, 4 and 5 the half months, 6 the month.
using Marcas = std::array<std::array<int, 13>, 7>;

QString Padrao(const Marcas &m, int mes, int de, int ate) {
    QString texto;
    for (int tipo = de; tipo <= ate; ++tipo)
        texto += QString::number(m[size_t(tipo)][size_t(mes)]);
    return texto;
}
bool Contem(const QString &padroes, const QString &padrao) {
    return padroes.split(' ').contains(padrao);
}
} // namespace

QString MontaRotuloColunaIPI(const QString &ficha, int coluna) {
    static const QStringList credito = {"Coluna Com Créditos", "Coluna Sem Créditos",
                                        "Coluna IPI Creditado"};
    static const QStringList debito = {"Coluna Com Débitos", "Coluna Sem Débitos",
                                       "Coluna IPI Debitado"};
    if (coluna < 1 || coluna > 3)
        return {};
    if (ficha == "30")
        return credito[coluna - 1];
    if (ficha == "31")
        return debito[coluna - 1];
    return {};
}

void VerificaFichasIPI() {
    if (RegDeclaracao.In_IPI == "0")
        return;
    QSqlQuery q = Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                          "ORDER BY In_Seq_Estabelecimento",
                          {RegDeclaracao.In_Declaracao});
    bool algum = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QString numero = Texto(r, "Nu_CNPJ_Estabelecimento");
        SeqEstabelecimentoVerificado = r.value("In_Seq_Estabelecimento").toString();
        RotuloEstabelecimento = " / " + numero.left(4) + "-" + numero.mid(4, 2);
        InicioEstabelecimento = Texto(r, "Da_Periodo_Inicial");
        FimEstabelecimento = Texto(r, "Da_Periodo_Final");
        VerificaFicha28(r);
        VerificaFicha29();
        VerificaFichas30e31("30");
        VerificaFichas30e31("31");
        VerificaFichas32e34("32");
        VerificaFichas32e34("34");
        VerificaFichas33e35("33");
        VerificaFichas33e35("35");
    }
    if (!algum && RegDeclaracao.In_IPI == "1")
        GravaPendencia("280160", "28");
}

void VerificaFicha28(const QSqlRecord &r) {
    const QString f = "28";
    const QString ano = Normal() ? AnoCalendario : AnoExercicio;
    const QString numero = Texto(r, "Nu_CNPJ_Estabelecimento");
    if (numero.isEmpty())
        Grava("280030", f);
    else if (numero.size() != 6 ||
             !ValidaCNPJTexto(RegDeclaracao.Nu_CNPJ.semBrancos().left(8) + numero).isEmpty())
        Grava("280010", f);
    if (ValorUnico("SELECT COUNT(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? AND "
                   "Nu_CNPJ_Estabelecimento = ?",
                   {RegDeclaracao.In_Declaracao, r.value("Nu_CNPJ_Estabelecimento")})
            .toInt() > 1)
        Grava("280040", f);
    if (Texto(r, "In_Escrit_Eletronico") == "0")
        Grava("280095", f);
    const QString inicio = Texto(r, "Da_Periodo_Inicial");
    const QString fim = Texto(r, "Da_Periodo_Final");
    if (inicio.isEmpty())
        Grava("280090", f);
    else if (!ValidaDataTexto(inicio + ano).isEmpty())
        Grava("280100", f);
    if (fim.isEmpty())
        Grava("280120", f);
    else if (!ValidaDataTexto(fim + ano).isEmpty())
        Grava("280100", f);
    QSqlQuery d = Executa("SELECT Da_Periodo_Inicial, Da_Periodo_Final FROM DECLARACAO "
                          "WHERE In_Declaracao = ?",
                          {RegDeclaracao.In_Declaracao});
    const bool temDeclaracao = d.next();
    const QString inicioDeclaracao = temDeclaracao ? d.value(0).toString().trimmed() : QString();
    const QString fimDeclaracao = temDeclaracao ? d.value(1).toString().trimmed() : QString();
    if (MMDD(inicio) < MMDD(inicioDeclaracao))
        Grava("280110", f);
    if (MMDD(fim) < MMDD(inicioDeclaracao))
        Grava("280130", f);
    if (MMDD(fim) > MMDD(fimDeclaracao))
        Grava("280140", f);
    if (MMDD(inicio) > MMDD(fim))
        Grava("280150", f);
    const QString tipo = Texto(r, "Co_Tipo_Estabelecimento");
    if (tipo.isEmpty())
        Grava("280050", f);
    else if (!ValorUnico("SELECT 1 FROM CB_Tipo_Estabelecimento WHERE CO_Tipo_Estabelecimento = ?",
                         {tipo})
                  .isValid())
        Grava("280060", f);
    const QString atividade = Texto(r, "Co_Atividade_Economica");
    const int divisao = atividade.left(2).toInt();
    if (!atividade.isEmpty() && tipo.toInt() < 6 && (divisao < 10 || divisao > 37 || divisao == 12))
        Grava("280085", f);
}

void VerificaFicha29() {
    const QString f = "29";
    QSqlQuery q = Executa("SELECT * FROM " + TabelaSaldo +
                              " WHERE In_Seq_Estabelecimento = ? ORDER BY In_Mes, In_Periodo",
                          {SeqEstabelecimentoVerificado});
    Marcas marcas{};
    bool algum = false;
    QString primeiroMes;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const int mes = Texto(r, "In_Mes").toInt();
        const QString periodo = Texto(r, "In_Periodo");
        if (!algum)
            primeiroMes = Texto(r, "In_Mes");
        algum = true;
        if (Texto(r, "In_Movimento").toInt() == 1 && Valor(r, "Linha_02").EhZero() &&
            Valor(r, "Linha_03").EhZero()) {
            const QString nomeMes = BuscaCampoTabela(
                "CB_PAMES", {{"In_Mes", QString("%1").arg(mes, 2, 10, QLatin1Char('0'))}},
                "No_NoMes");
            const QString nomePeriodo = BuscaCampoTabela(
                "CB_PERIODO",
                {{"Co_Periodo", QString("%1").arg(periodo.toInt(), 2, 10, QLatin1Char('0'))}},
                "No_Periodo");
            Grava("290010", f, nomeMes + " - " + nomePeriodo);
        }
        const int tipo = periodo == "00" ? 6 : periodo.toInt();
        if (mes >= 1 && mes <= 12 && tipo >= 1 && tipo <= 6)
            marcas[size_t(tipo)][size_t(mes)] = 1;
    }
    if (!algum) {
        Grava("290040", f);
        return;
    }

    const int m1 = InicioEstabelecimento.mid(2, 2).toInt();
    const int d1 = InicioEstabelecimento.left(2).toInt();
    const int m2 = FimEstabelecimento.mid(2, 2).toInt();
    const int d2 = FimEstabelecimento.left(2).toInt();
    const QString dezenasPrimeiro = d1 <= 10   ? "000 111"
                                    : d1 <= 20 ? "000 111 011"
                                               : "000 111 011 001 101";
    const QString quinzenasPrimeiro = d1 <= 15 ? "00 11" : "00 11 01";
    const QString dezenasUltimo = d2 <= 10   ? "000 111 110 100 101"
                                  : d2 <= 20 ? "000 111 110"
                                             : "000 111";
    const QString quinzenasUltimo = d2 <= 15 ? "00 11 10" : "00 11";
    bool erro = false;
    for (int m = std::max(m1, 1); m <= std::min(m2, 12); ++m) {
        const QString d = Padrao(marcas, m, 1, 3);
        const QString h = Padrao(marcas, m, 4, 5);
        const int w = marcas[6][size_t(m)];
        if (d == "000" && h == "00" && w == 0)
            erro = true;
        else if (m == m1)
            erro = erro || !Contem(dezenasPrimeiro, d) || !Contem(quinzenasPrimeiro, h);
        else if (m == m2)
            erro = erro || !Contem(dezenasUltimo, d) || !Contem(quinzenasUltimo, h);
        else
            erro = erro || (d != "000" && d != "111") || (h != "00" && h != "11");
    }
    if (erro)
        Grava("290050", f);

    if (InicioEstabelecimento != "0101") {
        bool aberto = false;
        for (const char *periodos :
             {"In_Periodo = '00'", "(In_Periodo = '01' OR In_Periodo = '02' OR In_Periodo = '03')",
              "(In_Periodo = '04' OR In_Periodo = '05')"}) {
            QSqlQuery abertura =
                Executa("SELECT Linha_01 FROM " + TabelaSaldo +
                            " WHERE In_Seq_Estabelecimento = ? AND In_Mes = ? AND " + periodos +
                            " ORDER BY In_Mes, In_Periodo",
                        {SeqEstabelecimentoVerificado,
                         QString("%1").arg(primeiroMes.toInt(), 2, 10, QLatin1Char('0'))});
            if (abertura.next() && !Moeda::DeVariant(abertura.value(0)).EhZero())
                aberto = true;
        }
        if (aberto)
            Grava("290060", f);
    }

    if (Normal())
        for (int m = 1; m <= 9; ++m)
            if (marcas[6][size_t(m)] == 1 &&
                (Padrao(marcas, m, 1, 3).contains('1') || Padrao(marcas, m, 4, 5).contains('1')))
                Grava("290070", f,
                      BuscaCampoTabela("CB_PAMES",
                                       {{"In_Mes", QString("%1").arg(m, 2, 10, QLatin1Char('0'))}},
                                       "No_NoMes"));
}

void VerificaFichas30e31(const QString &ficha) {
    FichaEmVerificacao = Obtem_NumeroFicha(ficha);
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const bool creditos = ficha == "30";
    const Moeda c = TotalCreditosDebitos(ficha);
    if (Normal() && c.ParaDouble() == 0) {
        const QString remetentes = creditos ? "32" : "34";
        const QString mercadorias = creditos ? "33" : "35";
        if (!SomaEstabelecimento(TabelaRemetentes, "Va_Remet_Desti_Mercad_Insumos", remetentes)
                 .EhZero())
            Grava(creditos ? "300030" : "310030", f);
        if (!SomaEstabelecimento(TabelaMercadorias, "Va_Mercadoria_Insumo", mercadorias).EhZero())
            Grava(creditos ? "300040" : "310040", f);
    }
    QSqlQuery q = Executa("SELECT * FROM " + TabelaCreditos +
                              " WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? ORDER BY rowid",
                          {SeqEstabelecimentoVerificado, ficha});
    std::map<int, QSqlRecord> colunas;
    std::vector<QSqlRecord> linhas;
    while (q.next()) {
        linhas.push_back(q.record());
        colunas.emplace(q.value("In_Coluna").toInt(), q.record());
    }
    const auto valorColuna = [&colunas](int linha, int coluna) {
        const auto it = colunas.find(coluna);
        return it == colunas.end()
                   ? Moeda()
                   : Valor(it->second, QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
    };
    if (Normal() && !linhas.empty()) {
        const Moeda saldo =
            SomaEstabelecimento(aTabelasFichas.at(29), creditos ? "Linha_03" : "Linha_02", {});
        if (saldo != valorColuna(creditos ? 18 : 19, 3))
            Grava(creditos ? "300010" : "310010", f);
        const QList<int> ordem =
            creditos ? QList<int>{1, 2, 3, 4, 5, 7, 8, 10} : QList<int>{1, 2, 3, 4, 5};
        for (int linha : ordem)
            if (valorColuna(linha, 1) < valorColuna(linha, 3)) {
                Grava(creditos ? "300020" : "310020", f);
                break;
            }
    }
    for (const QSqlRecord &r : linhas) {
        const int coluna = r.value("In_Coluna").toInt();
        RotuloColunaIPI = MontaRotuloColunaIPI(ficha, coluna);
        const auto l = [&r](int n) {
            return Valor(r, QString("Linha_%1").arg(n, 2, 10, QLatin1Char('0')));
        };
        const auto faixa = [&](Moeda total, int linha) {
            if (!ValorNaFaixa(total.Arredonda(2)))
                Grava("001450", f, RotuloColunaIPI, linha);
        };
        faixa(l(1) + l(2) + l(3) + l(4) + l(5), 6);
        if (creditos) {
            faixa(l(6) + l(11), 12);
            if (coluna == 1 || coluna == 3)
                faixa(l(7) + l(8) + l(10), 11);
            if (coluna == 2)
                faixa(l(7) + l(8) + l(9) + l(10), 11);
            if (coluna == 3) {
                faixa(l(13) + l(14) + l(15) + l(16), 17);
                faixa(l(12) + l(17), 18);
            }
        } else {
            if (coluna == 1)
                faixa(l(6), 12);
            if (coluna == 2) {
                faixa(l(7) + l(8) + l(9) + l(10), 11);
                faixa(l(6) + l(11), 12);
            }
            if (coluna == 3) {
                faixa(l(6), 12);
                faixa(l(13) + l(14) + l(15) + l(16) + l(17), 18);
                faixa(l(12) + l(18), 19);
            }
        }
    }
}

void VerificaFichas32e34(const QString &ficha) {
    FichaEmVerificacao = Obtem_NumeroFicha(ficha);
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const bool remetentes = ficha == "32";
    const QString prefixo = remetentes ? "32" : "34";
    const Moeda total =
        SomaEstabelecimento(TabelaRemetentes, "Va_Remet_Desti_Mercad_Insumos", ficha);
    if (RegDeclaracao.In_Situacao_Declaracao != "1") {
        UltimoCNPJRepetido.clear();
        // The order numbers of each number (trimmed) that the sheet repeats, read at once.
        QHash<QString, QList<int>> repetidos;
        QSqlQuery r =
            Executa("SELECT trim(Nu_CNPJ_CPF), N FROM " + TabelaRemetentes +
                        " WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? AND "
                        "trim(Nu_CNPJ_CPF) IN (SELECT trim(Nu_CNPJ_CPF) FROM " +
                        TabelaRemetentes +
                        " WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? GROUP BY "
                        "trim(Nu_CNPJ_CPF) HAVING count(*) > 1) ORDER BY N",
                    {SeqEstabelecimentoVerificado, ficha, SeqEstabelecimentoVerificado, ficha});
        while (r.next())
            repetidos[r.value(0).toString()].append(r.value(1).toInt());
        QSqlQuery q = Executa("SELECT * FROM " + TabelaRemetentes +
                                  " WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? "
                                  "ORDER BY Nu_CNPJ_CPF, N",
                              {SeqEstabelecimentoVerificado, ficha});
        while (q.next()) {
            const QSqlRecord r = q.record();
            const int n = r.value("N").toInt();
            const QString t = Texto(r, "Nu_CNPJ_CPF");
            const bool documentoInvalido =
                (t.size() == 14 && t != "00000000000000" && !ValidaCNPJTexto(t).isEmpty()) ||
                (t.size() == 11 && t != "00000000000" && !ValidaDigitosCPF(t)) ||
                (t.size() != 0 && t.size() != 11 && t.size() != 14);
            if (documentoInvalido)
                Grava(prefixo + "0020", f, {}, n);
            if (!t.isEmpty() && t != "00000000000" && t != "00000000000000" &&
                t != UltimoCNPJRepetido) {
                const QList<int> ns = repetidos.value(t);
                if (ns.size() > 1) {
                    UltimoCNPJRepetido = t;
                    for (qsizetype i = 1; i < ns.size(); ++i)
                        Grava(prefixo + "0030", f, {}, ns[i]);
                }
            }
            if (t.isEmpty() || Valor(r, "Va_Remet_Desti_Mercad_Insumos").EhZero() ||
                Texto(r, "IN_SUBSTITUICAO_TRIBUTARIA").isEmpty())
                Grava(prefixo + "0040", f, {}, n);
        }
        if (total.EhZero() && !TotalCreditosDebitos(remetentes ? "30" : "31").EhZero())
            Grava(prefixo + "0050", f);
    }
    if (!ValorNaFaixa(total.Arredonda(2)))
        Grava("001450", f, "Total");
}

void VerificaFichas33e35(const QString &ficha) {
    FichaEmVerificacao = Obtem_NumeroFicha(ficha);
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const bool entradas = ficha == "33";
    const QString prefixo = entradas ? "33" : "35";
    const Moeda total = SomaEstabelecimento(TabelaMercadorias, "Va_Mercadoria_Insumo", ficha);
    if (RegDeclaracao.In_Situacao_Declaracao != "1") {
        QSqlQuery q = Executa("SELECT * FROM " + TabelaMercadorias +
                                  " WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? ORDER BY N",
                              {SeqEstabelecimentoVerificado, ficha});
        while (q.next()) {
            const QSqlRecord r = q.record();
            const int n = r.value("N").toInt();
            const QString classificacao = Texto(r, "CO_CLASSIFICACAO_FISCAL");
            if (classificacao.isEmpty() || Texto(r, "NO_MERCADORIA_INSUMO").isEmpty() ||
                Valor(r, "Va_Mercadoria_Insumo").EhZero() ||
                Texto(r, "IN_SUBSTITUICAO_TRIBUTARIA").isEmpty())
                Grava(prefixo + "0030", f, {}, n);
            if (!classificacao.isEmpty()) {
                // The first six characters and any two more: the prefix escaped for LIKE.
                QString prefixoNCM = classificacao.left(6);
                prefixoNCM.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
                if (!ValorUnico("SELECT 1 FROM CB_PRODUTOS_NCM WHERE co_nbm LIKE ? ESCAPE '\\' "
                                "LIMIT 1",
                                {prefixoNCM + "__"})
                         .isValid())
                    Grava(prefixo + "0020", f, {}, n);
            }
        }
        if (total.EhZero() && !TotalCreditosDebitos(entradas ? "30" : "31").EhZero())
            Grava(prefixo + "0040", f);
    }
    if (!ValorNaFaixa(total.Arredonda(2)))
        Grava("001450", f, "Total");
}

} // namespace zovi
