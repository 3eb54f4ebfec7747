#include "conversion/StoredPictureWork.h"

namespace ferrowind {

bool isHdrTransfer(const QString& transfer) {
  return transfer == QLatin1String("smpte2084") || transfer == QLatin1String("arib-std-b67");
}

bool storedAsShown(const StoredPicture& picture) {
  return picture.RotationDegrees == 0 && !needsEightBitOutput(picture);
}

bool needsEightBitOutput(const StoredPicture& picture) {
  return picture.BitDepth > 8 || isHdrTransfer(picture.Transfer);
}

QString toneMapChain(const StoredPicture& picture) {
  if (!isHdrTransfer(picture.Transfer)) return {};
  // Linear light at 100 nits, the primaries brought to BT.709, the highlights
  // rolled off by the Hable curve, then BT.709 limited range.
  return QStringLiteral(
             "zscale=tin=%1:min=bt2020nc:pin=bt2020:t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
             "tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv,format=yuv420p")
      .arg(picture.Transfer);
}

}  // namespace ferrowind
