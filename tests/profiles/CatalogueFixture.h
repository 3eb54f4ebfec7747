/*
 * Builds catalogue text from a plain struct, so a test changes only the fields it cares about.
 * recordText turns one Record into its lines in a fixed order, and catalogueText puts the joined
 * records between the opening and closing Product lines. Values go in unescaped and unchecked,
 * which lets a test produce malformed input too. Some tests search for exact pieces of this text
 * or expect errors at given line numbers, so changing a default or the line order breaks them.
 */
#pragma once

#include <QByteArray>
#include <QString>

// Writes small catalogues in the layout of format.dat for the tests.
namespace cataloguefixture {

struct Record {
  QByteArray extension = ".mp4";
  QByteArray icon = "phone_mp4";
  QByteArray category = "1";
  QByteArray name = "Test";
  QByteArray sizeList = "\"320*240\",\"Smart Fit\"";
  QByteArray width = "320";
  QByteArray height = "240";
  QByteArray videoBitrate = "768000";
  // In thousandths of a frame per second: 25000 stands for 25 fps.
  QByteArray frameRate = "25000";
  QByteArray sampleRate = "44100";
  QByteArray audioBitrate = "128000";
  QByteArray channels = "2";
  // Whole optional lines, or empty for none.
  QByteArray audioEncList = "<AudioEnclist>\"AAC\"</AudioEnclist>";
  QByteArray videoEncList = "<VideoEnclist>\"H264\",\"MPEG4\"</VideoEnclist>";
  QByteArray audioEncoder = "<AudioEncoder>AAC</AudioEncoder>";
  QByteArray videoEncoder = "<VideoEncoder>H264</VideoEncoder>";
  QByteArray norm = "<Norm>0</Norm>";
  QByteArray formate = "<Formate>1</Formate>";
};

inline QByteArray recordText(const Record& r) {
  QByteArray t;
  auto line = [&t](const QByteArray& text) {
    // An empty text adds no line at all, not a blank one, so the lines after it move up.
    if (!text.isEmpty()) t += text + "\n";
  };
  line("<Format id=\"7\" ext=\"" + r.extension + "\" kind=\"video\" icon=\"" + r.icon + "\" category=\"" +
       r.category + "\">");
  line("<Name>" + r.name + "</Name>");
  line("<Description>skipped</Description>");
  line("<Group>unused</Group>");
  line("<SizeList>" + r.sizeList + "</SizeList>");
  line("<FrameRateList>\"25 fps\",\"29.97 fps\"</FrameRateList>");
  line("<VideoBitrateList>\"768 kbps\",\"Smart Fit\"</VideoBitrateList>");
  line("<AudioBitrateList>\"128 kbps\"</AudioBitrateList>");
  line("<SampleRateList>\"44100 Hz\"</SampleRateList>");
  line("<ChannelsList>\"2 Channels Stereo\",\"1 Channel Mono\"</ChannelsList>");
  line(r.audioEncList);
  line(r.videoEncList);
  line("<Defaults>");
  line("<Width>" + r.width + "</Width>");
  line("<By>*</By>");
  line("<Height>" + r.height + "</Height>");
  line("<VideoBitrate>" + r.videoBitrate + "</VideoBitrate>");
  line("<FrameRate>" + r.frameRate + "</FrameRate>");
  line("<SampleRate>" + r.sampleRate + "</SampleRate>");
  line("<AudioBitrate>" + r.audioBitrate + "</AudioBitrate>");
  line("<Channels>" + r.channels + "</Channels>");
  line("<Reserved>0</Reserved>");
  line("<Reserved>0</Reserved>");
  line("<Reserved>0</Reserved>");
  line(r.audioEncoder);
  line(r.videoEncoder);
  line(r.norm);
  line(r.formate);
  line("</Defaults>");
  line("</Format>");
  return t;
}

// records must already end in a line break, as recordText leaves it, or the closing tag would
// share the last record's line.
inline QByteArray catalogueText(const QByteArray& records) {
  return "<Product name=\"test\">\n" + records + "</Product>\n";
}

}  // namespace cataloguefixture
