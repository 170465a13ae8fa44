// songdatabase.dta records: every field reads from any bytes, and a record writes back exactly what it read.
#include "FuzzSupport.h"
#include "songs/SongRecord.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    bool ok = false;
    // The round trip must give back the input bytes whenever encode reports that every character
    // was representable.
    const QByteArray again = Cp1252::encode(Cp1252::decode(input), &ok);
    if (ok)
        Fuzz::require(again == input, "Windows-1252 text encodes back to its bytes");

    // Only whole records are walked. A trailing piece shorter than SongRecord::Size is skipped, so
    // an input of 2.5 records checks two.
    for (qsizetype at = 0; at + SongRecord::Size <= input.size(); at += SongRecord::Size) {
        const SongRecord record = SongRecord::fromBytes(input.constData() + at);
        Fuzz::require(record.toBytes() == input.mid(at, SongRecord::Size), "a record keeps its bytes");
        // Each setter gets back the value its getter read. Equality is required only when the text
        // fields encode without loss, since otherwise writing them can change bytes.
        SongRecord copy = record;
        copy.setTitle(record.Title());
        copy.setFilePath(record.FilePath());
        copy.setKey(record.Key());
        copy.setSequenceNumber(record.SequenceNumber());
        copy.setIndexLine(record.IndexLine());
        // Books 1 to 3 cover every book number a record holds.
        for (int book = 1; book <= 3; ++book)
            copy.setBookNumber(book, record.BookNumber(book));
        bool fieldsOk = false;
        Cp1252::encode(record.Title() + record.FilePath() + record.Key(), &fieldsOk);
        if (fieldsOk)
            Fuzz::require(copy == record, "fields written from their own values leave the record unchanged");
        (void)record.title();
        (void)record.filePath();
        (void)record.key();
    }
    return 0;
}
