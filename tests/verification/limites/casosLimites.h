#pragma once

// Cases of the legal-limit checks written one per line: a small declaration, the findings it
// must make and the change (its twin) after which the check finds nothing.

#include "support/declaracaoVerificacao.h"
#include "verification/apoioVerificacao.h"

#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "verification/limitesLegais.h"


#include <deque>
#include <functional>
#include <map>

namespace zovi::teste {

// One case. `montagem` holds space-separated items:
//   name=value         a field of the declaration (aliases below), e.g. rural=1 apur=1
//   SS/p/c:k=v,k=v     a row of sheet SS ("05", "23A", "56R" real-profit, "56P" presumed), period
//                      p (quarter or month, as the table has it), column c; k is a line number
//                      (amount written "12.34"), lines a to b written "a-b", or a field name
//                      (text as written; an amount when the name begins with "Va_")
//   SS:k=v,...         a row of sheet SS without period or column
//   T:FF/l/p/c=v       the value carried into line l of sheet FF for period p and column c
//   TT:FF/p/c[=GG]     each line of that row of sheet FF carried as it stands (into sheet GG
//                      when given), unless given
// `fichas` lists the index: "09A" or "09AR:09A" (code:printed number), space-separated.
// `achados` lists the findings in the order recorded, ';' between them, each
// "code|sheet|sequence text|line|column|kind"; `marcas` the flags set ("F19 V11").
// `gemeo` holds items in the same form applied over `montagem`: then only the findings after
// the first (or `achadosGemeo`, when given) are made and, when there are none, no flag is set.
struct CasoLimite {
    const char *fichas;
    const char *montagem;
    const char *achados;
    const char *marcas;
    const char *gemeo;
    const char *achadosGemeo =
        nullptr; // when the twin makes other findings than those after the first
};

// A carried-value case: the line of the column below its carried value (or above it) and the
// flags that sets.
struct Transportada {
    int linha;
    const char *marcas = "";
    bool acima = false;
    int coluna = 1;
};

class CasosLimites : public TesteFichasVerificacao {
protected:
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        // Hundreds of small declarations: the test database need not reach the disk each time.
        ExecutaComando("PRAGMA synchronous = OFF");
    }
    void TearDown() override {
        FechaTabelasLimites();
        TesteFichasVerificacao::TearDown();
    }

    // Runs each case and its twin.
    void Confere(const std::vector<CasoLimite> &casos) {
        for (const CasoLimite &c : casos) {
            const QStringList esperados =
                QString::fromUtf8(c.achados).split(';', Qt::SkipEmptyParts);
            SCOPED_TRACE(esperados.value(0).toStdString());
            EXPECT_EQ(Texto(Roda(c, "")), Texto(esperados));
            EXPECT_EQ(Marcas(), c.marcas);
            const QStringList resto =
                c.achadosGemeo ? QString::fromUtf8(c.achadosGemeo).split(';', Qt::SkipEmptyParts)
                               : esperados.mid(1);
            EXPECT_EQ(Texto(Roda(c, c.gemeo)), Texto(resto)) << "twin: " << c.gemeo;
            if (resto.isEmpty())
                EXPECT_EQ(Marcas(), "") << "twin: " << c.gemeo;
        }
    }

    // Adds a case per carried line of the sheet in the period (quarter 2 unless given) over the
    // items of `base`; `rotulos` are the sequence texts of columns 1 and 2.
    void Transportadas(std::vector<CasoLimite> &casos, const char *ficha, const char *base,
                       std::initializer_list<Transportada> linhas,
                       const QList<QByteArray> &rotulos = {"2° Trimestre"},
                       const QByteArray &colunaAchado = "2", int periodo = 2) {
        const QByteArray f = ficha;
        const QByteArray tabela = f.startsWith("23") || f.startsWith("27") ? f : f.left(2);
        const QByteArray p = QByteArray::number(periodo);
        for (const Transportada &t : linhas) {
            const QByteArray l = QByteArray::number(t.linha);
            const QByteArray c = QByteArray::number(t.coluna);
            const QByteArray transporte =
                "T:" + QByteArray(ficha) + "/" + l + "/" + p + "/" + c + "=";
            casos.push_back({ficha,
                             Guarda(base + (" " + tabela + "/" + p + "/" + c + ":") + l +
                                    (t.acima ? "=5 " : "=4 ") + transporte + (t.acima ? "4" : "5")),
                             Guarda("001430|" + f + "|" + rotulos[t.coluna - 1] + " - Linha " +
                                    l.rightJustified(2, '0') + "|" + l + "|" + colunaAchado + "|4"),
                             t.marcas, Guarda(transporte + (t.acima ? "5" : "4"))});
        }
    }

    // Keeps a text built for a case for the life of the test.
    const char *Guarda(const QByteArray &texto) { return textos.emplace_back(texto).constData(); }

private:
    std::deque<QByteArray> textos;

    using Campos = std::map<QString, QString>;
    struct Montagem {
        std::map<QString, QString> declaracao;
        std::map<QString, Campos> linhas;       // "SS/p/c" or "SS" -> fields
        std::map<QString, QString> transportes; // "FF/l/p/c" -> value
        QStringList carregadas; // "FF/p/c": rows whose every line is carried as it stands
    };

    static void Le(Montagem &m, const QString &texto) {
        for (const QString &item : texto.split(' ', Qt::SkipEmptyParts)) {
            if (item.startsWith("TT:")) {
                m.carregadas << item.mid(3);
            } else if (item.startsWith("T:")) {
                const int igual = item.indexOf('=');
                m.transportes[item.mid(2, igual - 2)] = item.mid(igual + 1);
            } else if (const int doisPontos = item.indexOf(':'); doisPontos > 0) {
                Campos &campos = m.linhas[item.left(doisPontos)];
                for (const QString &par : item.mid(doisPontos + 1).split(',', Qt::SkipEmptyParts)) {
                    const QString campo = par.section('=', 0, 0);
                    const QString valor = par.section('=', 1);
                    bool faixa = false;
                    const int ultima = campo.section('-', 1).toInt(&faixa);
                    for (int n = faixa ? campo.section('-', 0, 0).toInt() : 0; faixa && n <= ultima;
                         ++n)
                        campos[QString::number(n)] = valor;
                    if (!faixa)
                        campos[campo] = valor;
                }
            } else {
                m.declaracao[item.section('=', 0, 0)] = item.section('=', 1);
            }
        }
    }

    static QString Tabela(const QString &ficha) {
        static const QStringList produtos = {
            "COMBUSTIVEIS", "FARMACEUTICOS", "PERFUMARIA", "MAQUINAS",  "PNEUMATICOS",
            "AUTOPECAS",    "BEBIDAS",       "EMBALAGENS", "ZF_MANAUS", "PAPEL"};
        if (ficha == "56R")
            return "PJ_INFORMACOES_GERAIS_LUCRO_REAL";
        if (ficha == "56P")
            return "PJ_INFORMACOES_GERAIS_PRESUMIDO";
        if (ficha.size() == 3 && (ficha.startsWith("23") || ficha.startsWith("27")))
            return (ficha.startsWith("23") ? "PJ_CALCULO_PIS_PASEP_" : "PJ_CALCULO_COFINS_") +
                   produtos.value(ficha[2].unicode() - 'A');
        return aTabelasFichas[size_t(ficha.toInt())];
    }

    static void Declaracao(const QString &campo, const QString &valor) {
        static const std::map<QString, std::function<void(const QString &)>> campos = {
            {"apur", [](const QString &v) { RegDeclaracao.In_Forma_Apuracao = v; }},
            {"trib", [](const QString &v) { RegDeclaracao.In_Forma_Tributacao = v; }},
            {"qual", [](const QString &v) { RegDeclaracao.In_Qualificacao_PJ = v; }},
            {"rural", [](const QString &v) { RegDeclaracao.In_AtivRural = v; }},
            {"imune", [](const QString &v) { RegDeclaracao.In_Tipo_Entidade_Imunes_Isentas = v; }},
            {"explo", [](const QString &v) { RegDeclaracao.In_Lucro_Exploracao = v; }},
            {"nat", [](const QString &v) { RegDeclaracao.Co_Natureza_Juridica = v; }},
            {"ativ", [](const QString &v) { RegDeclaracao.Co_Atividade_Economica = v; }},
            {"ini", [](const QString &v) { RegDeclaracao.Da_Periodo_Inicial = v; }},
            {"arb", [](const QString &v) { RegDeclaracao.In_Trimestres_Arbitramento = v; }},
            {"pri_arb",
             [](const QString &v) {
                 RegDeclaracao.Pri_Trimestre_Arbitramento = int16_t(v.toInt());
             }},
            {"apir", [](const QString &v) { RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = v; }},
            {"pres", [](const QString &v) { RegDeclaracao.In_Trimestres_Presumido = v; }},
            {"trim_periodo", [](const QString &v) { RegDeclaracao.In_Trimestres_Periodo = v; }},
            {"isencao", [](const QString &v) { RegDeclaracao.In_Isencao_Reducao = v; }},
            {"trim_real", [](const QString &v) { RegDeclaracao.In_Trimestres_Real = v; }},
            {"uf", [](const QString &v) { RegDeclaracao.Co_UF_Logradouro = v; }},
            {"meses_periodo", [](const QString &v) { RegDeclaracao.In_Meses_Periodo = v; }},
            {"meses_real", [](const QString &v) { RegDeclaracao.In_Meses_Real = v; }},
            {"situacao", [](const QString &v) { RegDeclaracao.In_Situacao_Declaracao = v; }},
            {"refis", [](const QString &v) { RegDeclaracao.In_Refis = v; }},
            {"paes", [](const QString &v) { RegDeclaracao.In_Paes = v; }},
            {"diferenciadas",
             [](const QString &v) { RegDeclaracao.In_PisPasepCofinsDiferenciadas = v; }},
        };
        const auto c = campos.find(campo);
        ASSERT_NE(c, campos.end()) << campo.toStdString();
        c->second(valor);
    }

    void Grava(const Montagem &m) {
        RegDeclaracao = TypeDeclaracao{};
        chave = InsereDeclaracao();
        RegDeclaracao.In_Declaracao = chave;
        RegDeclaracao.In_Situacao_Declaracao = "0";
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        for (const auto &[campo, valor] :
             std::map<QString, QString>{{"apur", "2"},
                                        {"trib", "1"},
                                        {"qual", "1"},
                                        {"ini", "0101"},
                                        {"arb", "0000"},
                                        {"pres", "0000"},
                                        {"apir", "0000"},
                                        {"meses_real", "000000000000"}})
            Declaracao(campo, valor);
        for (const auto &[campo, valor] : m.declaracao)
            Declaracao(campo, valor);
        for (const auto &[chaveLinha, campos] : m.linhas) {
            const QStringList partes = chaveLinha.split('/');
            const QString tabela = Tabela(partes[0]);
            const QStringList colunas = NomesColunas(tabela);
            QVariantMap linha;
            linha["In_Declaracao"] = chave;
            if (colunas.contains("In_Ficha", Qt::CaseInsensitive))
                linha["In_Ficha"] = "X";
            if (partes.size() == 3) {
                linha[colunas.contains("In_Mes", Qt::CaseInsensitive) ? "In_Mes" : "In_Trimestre"] =
                    partes[1].toInt();
                linha["In_Coluna"] = partes[2].toInt();
            }
            for (const auto &[campo, valor] : campos) {
                bool numero = false;
                const int n = campo.toInt(&numero);
                if (numero)
                    linha[QString("Linha_%1").arg(n, 2, 10, QLatin1Char('0'))] =
                        Moeda::DeTextoPonto(valor)->ParaVariant();
                else if (campo.startsWith("Va_"))
                    linha[campo] = Moeda::DeTextoPonto(valor)->ParaVariant();
                else
                    linha[campo] = valor;
            }
            InsereLinha(tabela, linha);
        }
        std::map<QString, QString> transportes = m.transportes;
        for (const QString &item : m.carregadas) {
            const QString carregada = item.section('=', 0, 0);
            const auto linha = m.linhas.find(carregada);
            if (linha == m.linhas.end())
                continue;
            const QString ficha =
                item.contains('=') ? item.section('=', 1) : carregada.section('/', 0, 0);
            const QString periodo = carregada.section('/', 1);
            for (const auto &[campo, valor] : linha->second)
                if (bool numero = false; campo.toInt(&numero), numero)
                    transportes.emplace(ficha + "/" + campo + "/" + periodo, valor);
        }
        std::map<QString, int> mapas; // "FF/l" -> Seq_Campo
        for (const auto &[chaveTransporte, valor] : transportes) {
            const QStringList p = chaveTransporte.split('/');
            const QString ficha = p[0];
            const int linha = p[1].toInt();
            const int seq = 100 + linha;
            auto transporte = [&](int periodo, int coluna, const QVariant &v) {
                InsereLinha("TRANSPORTE", {{"In_Declaracao", chave},
                                           {"In_Ficha", ficha},
                                           {"Seq_Campo", seq},
                                           {"In_Periodo", periodo},
                                           {"In_Coluna", coluna},
                                           {"Va_Transporte", v}});
            };
            if (mapas.emplace(ficha + "/" + p[1], seq).second)
                transporte(0, 0, Moeda::DeInteiro(linha).ParaVariant());
            transporte(p[2].toInt(), p[3].toInt(), Moeda::DeTextoPonto(valor)->ParaVariant());
        }
    }

    QStringList Roda(const CasoLimite &c, const char *gemeo) {
        IndiceFichas = {};
        int i = 0;
        for (const QString &f : QString::fromUtf8(c.fichas).split(' ', Qt::SkipEmptyParts)) {
            IndiceFichas[size_t(i)][IndiceFicha::Ficha] = f.section(':', 0, 0);
            IndiceFichas[size_t(i)][IndiceFicha::Descricao] =
                "Ficha " + f.section(':', -1) + " - Teste";
            ++i;
        }
        Montagem m;
        Le(m, QString::fromUtf8(c.montagem));
        Le(m, QString::fromUtf8(gemeo));
        BaseDados.transaction(); // one write to disk for the rows of the case
        Grava(m);
        BaseDados.commit();
        ParametroFiscal = QString(QtdParametrosFiscais, '0');
        ParametroValor = ParametroFiscal;
        ProgressoGravado progresso;
        VerificaLimitesLegais(progresso);
        return PendenciasNaOrdem(chave);
    }

    static std::string Texto(const QStringList &achados) {
        return achados.isEmpty() ? std::string() : "\n" + achados.join('\n').toStdString() + "\n";
    }

    // The flags set by the last run: "F<position>" then "V<position>".
    static std::string Marcas() {
        QStringList marcas;
        for (const auto &[letra, texto] : {std::pair{'F', ParametroFiscal}, {'V', ParametroValor}})
            for (int p = 0; p < texto.size(); ++p)
                if (texto[p] == '1')
                    marcas << QString("%1%2").arg(letra).arg(p + 1);
        return marcas.join(' ').toStdString();
    }
};

} // namespace zovi::teste
