#pragma once

namespace qm::codecs {

enum class TiffCompression { None, Lzw, Deflate, PackBits, Jpeg, FaxG3, FaxG4 };
enum class BmpFlavour { Windows, Os2 };
// Colour resolution of JPEG: full (4:4:4), halved across (4:2:2), or halved
// both ways (4:2:0); Automatic keeps full colour from quality 90 up.
enum class ChromaSubsampling { Automatic, Full444, Half422, Quarter420 };
// What a written file keeps of the metadata the picture came with.
enum class MetadataFilter { Keep, WithoutLocation, Nothing };

// Per-format choices for writing, kept for the whole run by the program and
// edited by the save dialog's advanced options. Defaults are what a user
// gets without touching anything.
struct SaveOptions {
    int jpegQuality = 90;           // 1..100
    bool jpegProgressive = false;
    int pngCompression = 2;         // deflate level 0..9; 2 is fast and, with each row's filter chosen, small
    TiffCompression tiffCompression = TiffCompression::Lzw;
    BmpFlavour bmpFlavour = BmpFlavour::Windows;
    bool tgaRle = true;
    bool pnmAscii = false;
    double jpeg2000Rate = 0;        // compression ratio; 0 = lossless
    bool gifDither = true;          // error diffusion when colours are reduced to 256
    bool psdRle = true;             // PackBits-compressed channels (else raw)
    ChromaSubsampling jpegSubsampling = ChromaSubsampling::Automatic;
    int webpQuality = 80;           // 0..100, lossy WebP
    bool webpLossless = false;
    int avifQuality = 60;           // 0..100
    int avifSpeed = 6;              // 0 (slowest, smallest) .. 10
    MetadataFilter metadata = MetadataFilter::Keep;
    friend bool operator==(const SaveOptions&, const SaveOptions&) = default;
};

}  // namespace qm::codecs
