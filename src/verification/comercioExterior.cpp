#include "verification/comercioExterior.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/perfilFicha.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesLegais.h"
#include "verification/verificacao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

namespace {

QString Texto(const QSqlRecord &registro, const QString &campo) {
    const QVariant valor = registro.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}
Moeda Valor(const QSqlRecord &registro, const QString &campo) {
    return Moeda::DeVariant(registro.value(campo));
}
bool Especial() {
    return RegDeclaracao.In_Situacao_Declaracao == "1";
}
} // namespace

QString TextoTipoOperacao(const QString &tipo) {
    static const QStringList textos = {"Bens", "Serviços", "Direitos", "Operações Financeiras",
                                       "Não Especificadas"};
    const int i = tipo.size() == 1 ? tipo.toInt() : 0;
    return i >= 1 && i <= 5 ? textos[i - 1] : QString();
}

void VerificaFicha39_41(const QString &ficha) {
    if (Especial())
        return;
    FichaEmVerificacao = Obtem_NumeroFicha(ficha);
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const bool exportacao = OperacaoDeExportacao(ficha);
    const QString tabelaContrapartes = NomeTabela(aTabelasFichas.at(40));
    const QString tabela = NomeTabela(aTabelasFichas.at(39));
    QSqlQuery q = Executa("SELECT * FROM " + tabela +
                              " WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY Nu_Ordem",
                          {RegDeclaracao.In_Declaracao, f});
    // The sum of each operation's counterparties, for the operations that have any.
    QHash<qint64, QVariant> somasContrapartes;
    QSqlQuery somas =
        Executa("SELECT In_Seq_Ent_Sai, SUM(Va_Operacao) FROM " + tabelaContrapartes +
                    " WHERE In_Seq_Ent_Sai IN (SELECT In_Seq_Ent_Sai FROM " + tabela +
                    " WHERE In_Declaracao = ? AND In_Ficha = ?) GROUP BY In_Seq_Ent_Sai",
                {RegDeclaracao.In_Declaracao, f});
    while (somas.next())
        somasContrapartes.insert(somas.value(0).toLongLong(), somas.value(1));
    Moeda total;
    bool semContrapartes = false;
    int naoEspecificadas = 0;
    Moeda totalNaoEspecificada;
    bool algum = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QVariant ordem = r.value("Nu_Ordem");
        const auto grava = [&](const QString &numero) {
            GravaPendencia(ficha + numero, f, QString(), ordem);
        };
        const QString tipo = Texto(r, "Co_Tipo_Operacao");
        const Moeda va = Valor(r, "Va_Total");
        const Moeda juros = Valor(r, "Va_Juros");
        if (tipo == "4" && Valor(r, "Va_Taxa_Juros_Minimo").EhZero())
            grava("0200");
        if (tipo == "4" && Valor(r, "Va_Taxa_Juros_Maximo").EhZero())
            grava("0210");
        if (tipo.isEmpty())
            grava("0030");
        if (tipo != "4" && va.EhZero())
            grava("0040");
        if (tipo != "4" && tipo != "5" && Texto(r, "No_Descricao").isEmpty())
            grava("0050");
        if (tipo == "4" && juros.EhZero())
            grava("0060");
        if (tipo == "1" && Texto(r, "Co_Produto_NCM").isEmpty())
            grava("0070");
        if (tipo == "1" && r.value("Qt_produto_NCM").toDouble() == 0)
            grava("0080");
        if (tipo == "1" && Texto(r, "No_Unidade_Medida").isEmpty())
            grava("0090");
        if (tipo == "4" && Texto(r, "Co_Natureza_CNC").isEmpty())
            grava("0100");
        if (tipo == "4" && Texto(r, "Co_Moeda").isEmpty())
            grava("0110");
        const bool ajuste = exportacao && r.value("In_Op_Sujeita_Ajuste").toInt() != 0 &&
                            (tipo == "1" || tipo == "2" || tipo == "3");
        if (ajuste) {
            const Moeda apurado = Valor(r, "Va_Preco_Medio_Apurado");
            if (Texto(r, "In_Metodo_Ajuste") == "0")
                grava("0120");
            if (Valor(r, "Va_Preco_Medio_Praticado").EhZero())
                grava("0130");
            if (apurado.EhZero())
                grava("0140");
            if (apurado > va)
                grava("0150");
        }
        const QVariant contrapartes =
            somasContrapartes.value(r.value("In_Seq_Ent_Sai").toLongLong());
        if (!contrapartes.isNull()) {
            const Moeda soma = Moeda::DeVariant(contrapartes);
            if (!ValorNaFaixa(soma.Arredonda(2)))
                GravaPendencia("001450", f, QString(), ordem);
            else if (soma != va + juros)
                grava("0230");
        }
        total += va + juros;
        if (!ValorNaFaixa(total.Arredonda(2)))
            GravaPendencia("001450", f, QString(), ordem);
        if (r.value("Qt_Remetentes_Destinatarios").toInt() == 0)
            semContrapartes = true;
        if (tipo == "5") {
            ++naoEspecificadas;
            totalNaoEspecificada = va;
        }
    }
    if (!algum)
        return;
    if (semContrapartes)
        GravaPendencia(ficha + "0220", f);
    if (naoEspecificadas >= 2)
        GravaPendencia(ficha + "0010", f);
    else if (naoEspecificadas == 1 && 0.2 * total.ParaDouble() < totalNaoEspecificada.ParaDouble())
        GravaPendencia(ficha + "0160", f);
}

void VerificaFicha40_42(const QString &ficha) {
    if (Especial())
        return;
    FichaEmVerificacao = Obtem_NumeroFicha(ficha);
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const QString t39 = NomeTabela(aTabelasFichas.at(39));
    const QString t40 = NomeTabela(aTabelasFichas.at(40));
    QSqlQuery q = Executa("SELECT " + t40 + ".N, " + t40 + ".No_Empresa, " + t40 + ".Co_pais, " +
                              t40 + ".In_Condicao_Pessoa, " + t40 + ".Va_Operacao, " + t39 +
                              ".Nu_Ordem, " + t39 + ".Co_Tipo_Operacao FROM " + t40 +
                              " INNER JOIN " + t39 + " ON " + t40 + ".In_Seq_Ent_Sai = " + t39 +
                              ".In_Seq_Ent_Sai WHERE " + t40 + ".In_Ficha = ? AND " + t39 +
                              ".In_Declaracao = ? ORDER BY " + t39 + ".Nu_Ordem, " + t40 + ".N",
                          {f, RegDeclaracao.In_Declaracao});
    Moeda total;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QVariant n = r.value(0);
        const QString sequencia = "Número de Ordem: " + r.value(5).toString() + " - " +
                                  TextoTipoOperacao(Texto(r, "Co_Tipo_Operacao"));
        const auto grava = [&](const QString &numero) {
            GravaPendencia(ficha + numero, f, sequencia, n);
        };
        const QString nome = Texto(r, "No_Empresa");
        const QString pais = Texto(r, "Co_pais");
        const Moeda valor = Valor(r, "Va_Operacao");
        if (nome.isEmpty() || pais.isEmpty() || pais == "000" ||
            Texto(r, "In_Condicao_Pessoa").isEmpty() || valor.EhZero())
            grava("0020");
        if (nome.size() == 1 || nome.size() == 2)
            grava("0030");
        else if (nome.size() >= 3 && std::all_of(nome.begin(), nome.end(),
                                                 [](QChar c) { return c >= '0' && c <= '9'; }))
            grava("0040");
        total += valor;
        if (!ValorNaFaixa(total.Arredonda(2))) {
            GravaPendencia("001450", f, QString(), n);
            return;
        }
    }
}

} // namespace zovi
