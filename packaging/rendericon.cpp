// Renders the program's SVG icon to the PNG sizes of the icon theme:
//   rendericon ICON.svg OUTFOLDER NAME SIZE...
// writes OUTFOLDER/SIZExSIZE/apps/NAME.png for every SIZE.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once and draws it afresh for each size, so no PNG is scaled from another. Sizes
// are checked as the loop reaches them: a bad one ends the run, but the PNGs already written stay.
// The exit code is 2 for bad arguments and 1 for a file that cannot be read or written.
int main(int argc, char** argv) {
    // Set before the QGuiApplication exists, since its constructor picks the platform; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: rendericon ICON.svg OUTFOLDER NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "rendericon: %s is not a readable SVG file\n", qPrintable(args[1]));
        return 1;
    }
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "rendericon: %s is not a size\n", qPrintable(args[i]));
            return 2;
        }
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p);
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString out = QStringLiteral("%1/%2.png").arg(folder, args[3]);
        if (!QDir().mkpath(folder) || !img.save(out)) {
            std::fprintf(stderr, "rendericon: %s cannot be written\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
