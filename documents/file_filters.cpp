/*
 * Holds the file-type lists for the open and save dialogs and joins a list into one string. Each
 * FileFilter pairs a description with patterns separated by semicolons. Both lists are built once,
 * on first call, as function-local statics, so the references returned stay valid for the rest of
 * the program. The open list starts with one entry combining every pattern; the save list has one
 * pattern per entry.
 */
#include "documents/file_filters.h"

namespace qm {

const std::vector<FileFilter>& openFilters() {
    // Built on the first call only; C++ runs this initialisation once even when callers race.
    static const std::vector<FileFilter> filters{
        {"All graphics",
         "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.gif;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;*.png;*.wmf;"
         "*.emf;*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.jp2;*.j2k;*.jpc;*.j2c;*.wbmp;*.dcx;"
         "*.heic;*.heif;*.avif;*.webp;*.jxl"},
        {"TIFF Bitmap (TIF;TIFF;FAX;G3N;G3F)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f"},
        {"Compuserve Bitmap (GIF)", "*.gif"},
        {"JPEG Bitmap (JPG;JPEG;JPE)", "*.jpg;*.jpeg;*.jpe"},
        {"PaintBrush (PCX)", "*.pcx"},
        {"Windows Bitmap (BMP;DIB;RLE)", "*.bmp;*.dib;*.rle"},
        {"Windows Icon (ICO)", "*.ico"},
        {"Windows Cursor (CUR)", "*.cur"},
        {"Portable Network Graphics (PNG)", "*.png"},
        {"Windows Metafile (WMF)", "*.wmf"},
        {"Enhanced Windows Metafile (EMF)", "*.emf"},
        {"Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"},
        {"Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)", "*.pxm;*.ppm;*.pgm;*.pbm"},
        {"JPEG2000 (JP2)", "*.jp2"},
        {"JPEG2000 Code Stream (J2K;JPC;J2C)", "*.j2k;*.jpc;*.j2c"},
        {"Wireless Bitmap (WBMP)", "*.wbmp"},
        {"Multipage PCX (DCX)", "*.dcx"},
        {"High Efficiency Image (HEIC;HEIF)", "*.heic;*.heif"},
        {"AV1 Image (AVIF)", "*.avif"},
        {"WebP Image (WEBP)", "*.webp"},
        {"JPEG XL Image (JXL)", "*.jxl"},
    };
    return filters;
}

const std::vector<FileFilter>& saveFilters() {
    // Two entries share the pattern *.bmp and differ only in their descriptions, so the pattern
    // alone does not tell them apart.
    static const std::vector<FileFilter> filters{
        {"JPEG Bitmap (JPG)", "*.jpg"},
        {"TIFF Bitmap (TIF)", "*.tif"},
        {"PaintBrush (PCX)", "*.pcx"},
        {"Portable Network Graphics (PNG)", "*.png"},
        {"Windows Bitmap (BMP)", "*.bmp"},
        {"OS/2 Bitmap (BMP)", "*.bmp"},
        {"Targa Bitmap (TGA)", "*.tga"},
        {"Portable PixMap (PXM)", "*.pxm"},
        {"Portable PixMap (PPM)", "*.ppm"},
        {"Portable GreyMap (PGM)", "*.pgm"},
        {"Portable Bitmap (PBM)", "*.pbm"},
        {"JPEG2000 (JP2)", "*.jp2"},
        {"JPEG2000 Code Stream (J2K)", "*.j2k"},
        {"Adobe PhotoShop (PSD)", "*.psd"},
        {"WebP Image (WEBP)", "*.webp"},
        {"AV1 Image (AVIF)", "*.avif"},
    };
    return filters;
}

// Joins each description with its patterns by a bar, and the entries by bars too: two filters give
// description|patterns|description|patterns with no bar at either end; an empty list gives an
// empty string.
std::string joinFilters(const std::vector<FileFilter>& filters) {
    std::string joined;
    for (const FileFilter& filter : filters) {
        // The separator goes before every entry but the first.
        if (!joined.empty()) joined += '|';
        // Patterns keep their semicolons; only the description and pattern pairs are separated by
        // bars.
        joined.append(filter.description).append("|").append(filter.patterns);
    }
    return joined;
}

}  // namespace qm
