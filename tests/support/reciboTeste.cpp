#include "support/reciboTeste.h"
#include "support/gravacaoSemTela.h"

#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/registrosRecibo.h"
#include "fileformat/valoresControle.h"
#include "platform/bibliotecaVerificacao.h"
#include "platform/progresso.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace zovi::teste {

QString CodificaTrechoRecibo(const QString &texto) {
    constexpr int primeiro = 32, quantidade = 95;
    QString resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        const int c = resultado[i].unicode();
        if (c >= primeiro && c < primeiro + quantidade)
            resultado[i] =
                QChar(primeiro + (c - primeiro + int((7 * i + 13) % quantidade)) % quantidade);
    }
    return resultado;
}

namespace {

QByteArray Digitos(int valor, int largura) {
    return QByteArray::number(valor).rightJustified(largura, '0');
}

MomentoRecepcao Momento(const QDateTime &momento) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    return {d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second()};
}
} // namespace

QString GravaDeclaracaoRecibo() {
    GravacaoSemTela dialogo("C:");
    if (!GravarDisqueteOVN(dialogo))
        return {};
    const QString nome = NomeArquivoDeclaracao();
    // A declaration of a special situation has its event date after the folder's name.
    QString pasta = nome.section('.', 0, 0);
    const QString evento = RegDeclaracao.Da_Evento.semBrancos();
    if (!evento.isEmpty() && evento != "00000000")
        pasta += "-" + evento;
    return QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas + "/" + pasta + "/" + nome);
}

QByteArray LinhaRecibo(const QByteArray &texto, int tamanho) {
    const QByteArray corpo = texto.leftJustified(tamanho, ' ', true);
    int32_t acumulado = 0;
    QByteArray acumuladoTexto;
    return corpo + CalcHash10(corpo, acumulado, acumuladoTexto) + "\r\n";
}

QByteArray HeaderDeclaracao(const QString &arquivoDeclaracao) {
    QFile arquivo(arquivoDeclaracao);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = arquivo.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

QByteArray ReciboTransmissao(const QString &arquivoDeclaracao, const QDateTime &momento,
                             const QByteArray &situacao, const QByteArray &ni) {
    const QByteArray header = HeaderDeclaracao(arquivoDeclaracao);
    const QByteArray cnpj = header.mid(21, 14);
    const QByteArray controle = header.mid(101, 10);
    const QDate d = momento.date();
    const QTime t = momento.time();
    const QByteArray numero = NumeroRecibo(cnpj, controle, Momento(momento));
    const QByteArray linha2 =
        cnpj + "01" + Digitos(d.day(), 2) + Digitos(d.month(), 2) + Digitos(d.year(), 4) +
        Digitos(t.hour(), 2) + Digitos(t.minute(), 2) + Digitos(t.second(), 2) + header.mid(8, 4) +
        "0" + controle + QByteArray(14, ' ') + numero + "  " +
        situacao.leftJustified(6, ' ', true) + ni.leftJustified(14, ' ', true);
    return LinhaRecibo("RECIBO ZOVI 2005", 16) + LinhaRecibo(linha2, 121) +
           LinhaRecibo(QFileInfo(arquivoDeclaracao).fileName().toLatin1(), 48);
}

QByteArray ComplementoRecibo(const QString &arquivoDeclaracao, const QDateTime &momento,
                             const QByteArray &controle) {
    const QByteArray header = HeaderDeclaracao(arquivoDeclaracao);
    const QByteArray valorControle = controle.isEmpty() ? header.mid(101, 10) : controle;
    const QByteArray claro = "AGENTE01" + QByteArray("2005031510203000012345678901").left(28) +
                             momento.toString("dd/MM/yyyy").toLatin1() +
                             momento.toString("HH:mm:ss").toLatin1() + valorControle;
    const QByteArray codificado = CodificaTrechoRecibo(QString::fromLatin1(claro)).toLatin1();
    // The line's check value is the receipt number.
    return LinhaRecibo(codificado, 64);
}

bool LeLinhaRecibo(const QString &chave, const QString &resto, const QString &conta, int numero,
                   QList<ElementoReciboConhecido> &elementos,
                   QList<TextoImpressoConhecido> &impressos) {
    if (chave == "impresso" || chave == "ausente") {
        QStringList textos;
        for (const QString &t : resto.split('|'))
            textos.append(t.trimmed());
        impressos.append({textos, chave == "ausente", numero});
        return true;
    }
    const QStringList partes = resto.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    const bool porPeriodo = chave == "trimestre" || chave == "mes";
    const qsizetype quantas = porPeriodo ? 3 : chave == "ret" ? 2 : 1;
    if (!(porPeriodo || chave == "ret" || chave == "ipi" || chave == "multa") ||
        partes.size() != quantas)
        return false;
    QStringList nome = {chave};
    nome.append(partes.mid(0, quantas - 1));
    elementos.append({nome.join(' '), partes.last(), conta, numero});
    return true;
}

QMap<QString, QString> ElementosRecibo() {
    QMap<QString, QString> e;
    const TypeReciboValores &v = RegReciboValores;
    for (int g = 1; g <= 10; ++g)
        for (int q = 1; q <= 4; ++q)
            e[QString("trimestre %1 %2").arg(g).arg(q)] =
                v.Trimestres[size_t(g - 1)][size_t(q - 1)].texto().trimmed();
    for (int g = 1; g <= 4; ++g)
        for (int m = 1; m <= 12; ++m)
            e[QString("mes %1 %2").arg(g).arg(m)] =
                v.Meses[size_t(g - 1)][size_t(m - 1)].texto().trimmed();
    for (int i = 1; i <= 4; ++i)
        e[QString("ret %1").arg(i)] = v.RET[size_t(i - 1)].texto().trimmed();
    e["ipi"] = v.TotalIPI.texto().trimmed();
    e["multa"] = v.BaseMulta.texto().trimmed();
    return e;
}

QStringList ConfereElementosRecibo(const QList<ElementoReciboConhecido> &elementos) {
    QStringList diferencas;
    const QMap<QString, QString> lidos = ElementosRecibo();
    QMap<QString, const ElementoReciboConhecido *> conhecidos;
    for (const auto &e : elementos) {
        if (!lidos.contains(e.elemento))
            diferencas.append(
                QString("linha %1: %2 não é do recibo").arg(e.linhaArquivo).arg(e.elemento));
        conhecidos[e.elemento] = &e;
    }
    for (auto it = lidos.begin(); it != lidos.end(); ++it) {
        const ElementoReciboConhecido *e = conhecidos.value(it.key());
        if (e && e->valor == ElementoNaoConferido)
            continue;
        const QString esperado = e ? e->valor : "0,00";
        if (it.value() != esperado)
            diferencas.append(
                QString("%1: esperado %2%3, lido %4")
                    .arg(it.key(), esperado,
                         e ? QString(" (linha %1: %2)").arg(e->linhaArquivo).arg(e->conta)
                           : QString(),
                         it.value()));
    }
    return diferencas;
}

QStringList ConfereTextosImpressos(const QList<TextoImpressoConhecido> &impressos,
                                   const QStringList &textos) {
    QStringList diferencas;
    for (const auto &impresso : impressos) {
        const qsizetype i = textos.indexOf(impresso.textos[0]);
        const QString linha = QString("linha %1: ").arg(impresso.linhaArquivo);
        if (impresso.ausente) {
            if (i >= 0)
                diferencas.append(linha + impresso.textos[0] + " impresso");
        } else if (i < 0) {
            diferencas.append(linha + impresso.textos[0] + " não impresso");
        } else if (textos.mid(i, impresso.textos.size()) != impresso.textos) {
            diferencas.append(linha + "impresso " +
                              textos.mid(i, impresso.textos.size()).join(" | "));
        }
    }
    return diferencas;
}

QList<LinhaConhecida> LeLinhasConhecidas(const QString &caminho) {
    QList<LinhaConhecida> linhas;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "sem o arquivo " << arquivo.fileName().toStdString();
        return linhas;
    }
    QTextStream entrada(&arquivo);
    for (int numero = 1; !entrada.atEnd(); ++numero) {
        const QString texto = entrada.readLine();
        const qsizetype comentario = texto.indexOf('#');
        const QString corpo = texto.left(comentario).trimmed();
        QStringList partes = corpo.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        const QString chave = partes.takeFirst();
        linhas.append({numero, chave, corpo.mid(chave.size()).trimmed(), partes,
                       comentario >= 0 ? texto.mid(comentario + 1).trimmed() : QString()});
    }
    return linhas;
}

} // namespace zovi::teste
